// The silence alarm and the log on real audio: the tests' own JACK client
// plays a -23 dBFS sine into the capture stream, then nothing, then a sine at
// -14 dBFS (-14 LUFS), while the window runs its own display cycle with
// --loudness, --silence 3 and --log.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <charconv>
#include <fstream>
#include <sstream>

#include "audio/geluidsbibliotheek.h"
#include "steun/jack_spelers.h"
#include "steun/venster.h"
#include "ui/historiestrook.h"
#include "ui/thema.h"

namespace {

constexpr double MIN_23_DB = 0.0708; // 10^(-23/20)
constexpr double MIN_14_DB = 0.1995; // 10^(-14/20)

std::vector<std::string> velden(const std::string& regel)
{
    std::vector<std::string> v;
    std::stringstream s(regel);
    std::string veld;
    while (std::getline(s, veld, ','))
        v.push_back(veld);
    if (!regel.empty() && regel.back() == ',') v.emplace_back();
    return v;
}

double getal(const std::string& t)
{
    const auto begin = t.find_first_not_of(' ');
    double w = -999.0;
    if (begin != std::string::npos) std::from_chars(t.data() + begin, t.data() + t.size(), w);
    return w;
}

struct StilteLog : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void SetUp() override
    {
        bron.amp = MIN_23_DB;
        Startkeuzes k = echte_keuzes();
        k.luidheid = true;
        k.stilte = 3;
        k.log = log;
        m = std::make_unique<Meter>(Schalen(), std::move(k));
        m->show();
        ASSERT_TRUE(wacht_tot([&] { return m->opname().stream() && !m->opname().bezig(); }, 10.0)) << status();
        ASSERT_TRUE(bron.voed_opname());
    }
    void TearDown() override
    {
        if (m) m->opname().sluit();
    }

    std::string status() const { return tekst_van(m.get(), "status").toStdString(); }
    std::string lees(const char* naam) const { return tekst_van(m.get(), naam).toStdString(); }
    bool lamp_aan() const
    {
        return kind<QLabel>(m.get(), "stil")->palette().color(QPalette::Window) == thema::AAN_ROOD;
    }
    std::vector<std::vector<std::string>> regels() const
    {
        std::ifstream in(log, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string tekst = s.str();
        std::vector<std::vector<std::string>> uit;
        std::size_t begin = 0;
        for (auto eind = tekst.find("\r\n"); eind != std::string::npos; eind = tekst.find("\r\n", begin)) {
            uit.push_back(velden(tekst.substr(begin, eind - begin)));
            begin = eind + 2;
        }
        EXPECT_EQ(begin, tekst.size()) << "the log ends in a whole line";
        return uit;
    }

    QTemporaryDir map;
    std::filesystem::path log = std::filesystem::path(map.path().toStdString()) / "log.csv";
    Toonbron bron{"korvel-stiltebron", 1000.0};
    std::unique_ptr<Meter> m;
};

TEST_F(StilteLog, AlarmTeltEnGaatEnHetLogLeestTerug)
{
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_s") == "-23.0"; }, 10.0)) << lees("luid_s");
    kind<QPushButton>(m.get(), "luid_wis")->click();
    draai(3.5);
    const std::string actief = status();
    EXPECT_FALSE(lamp_aan());
    // The history shows the short-term loudness on the target line, at the
    // right end (in a gap of the integrated loudness's dashes).
    auto* strook = kind<Historiestrook>(m.get(), "luid_historie");
    const QImage beeld = strook->grab().toImage();
    int x = strook->width() - 1;
    x -= x % 8 < 4 ? x % 8 + 1 : 0;
    EXPECT_EQ(beeld.pixelColor(x, strook->rij_van(-23.0)), thema::AAN_AMBER);

    bron.amp = 0.0;
    ASSERT_TRUE(wacht_tot([&] { return status() == "stilte 3 s"; }, 10.0)) << status();
    EXPECT_TRUE(lamp_aan());
    ASSERT_TRUE(wacht_tot([&] { return status() == "stilte 5 s"; }, 5.0)) << status();

    bron.amp = MIN_14_DB;
    ASSERT_TRUE(wacht_tot([&] { return status() == actief; }, 5.0)) << status();
    EXPECT_FALSE(lamp_aan());
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_s") == "-14.0"; }, 10.0)) << lees("luid_s");
    draai(1.5);
    // What the panel shows as the window closes, which the last line holds.
    std::vector<std::string> paneel;
    for (const char* naam : {"luid_s", "luid_i", "luid_lra", "luid_tp"}) {
        const std::string t = lees(naam);
        paneel.push_back(t.substr(t.find_first_not_of(' ')));
    }
    m->close();

    const auto r = regels();
    ASSERT_GT(r.size(), 10u);
    EXPECT_EQ(
        r[0],
        velden("tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang,weg,luidheid"));
    for (std::size_t i = 1; i < r.size(); ++i)
        ASSERT_EQ(r[i].size(), 13u) << i;
    EXPECT_NE(r[1][10], "") << "the first line names the input";

    // The three stretches, each in the order played: -23, silence, -14. The
    // seconds the level changed hold both.
    enum Deel { voor, stil, na };
    Deel deel = voor;
    int stil_voor_alarm = 0;
    bool alarm = false;
    for (std::size_t i = 2; i + 1 < r.size(); ++i) { // the first and last seconds are partial
        const auto& v = r[i];
        const double piek = getal(v[1]);
        if (deel == voor && piek < -100.0) deel = stil;
        if (deel == stil && piek > -100.0) deel = na;
        if (deel == stil && v[9] == "0") ++stil_voor_alarm;
        if (v[9] == "1") alarm = true;
        EXPECT_EQ(v[3], "0") << i;
        const bool heel = getal(r[i - 1][1]) == piek && getal(r[i + 1][1]) == piek;
        if (!heel) continue;
        if (deel == voor) {
            EXPECT_NEAR(piek, -23.0, 0.06) << i;
            EXPECT_NEAR(getal(v[2]), -23.0, 0.06) << i;
            EXPECT_EQ(v[9], "0") << i;
        } else if (deel == stil) {
            EXPECT_EQ(v[1], "-140.0") << i;
            EXPECT_EQ(v[4], "") << "no momentary loudness over silence";
        } else {
            EXPECT_NEAR(piek, -14.0, 0.06) << i;
            EXPECT_EQ(v[9], "0") << i;
        }
    }
    EXPECT_EQ(deel, na);
    EXPECT_TRUE(alarm);
    EXPECT_GE(stil_voor_alarm, 2);
    EXPECT_LE(stil_voor_alarm, 4);
    const auto& heel = r[r.size() - 2];
    EXPECT_EQ(heel[4], "-14.0");
    EXPECT_EQ(heel[5], "-14.0");
    EXPECT_EQ(std::vector(r.back().begin() + 5, r.back().begin() + 9), paneel);
}

// The tone on the meter is not the input: no alarm, however long the input is silent.
TEST_F(StilteLog, ToonOpDeMeterIsGeenStilte)
{
    bron.amp = 0.0;
    kind<QCheckBox>(m.get(), "toon")->click();
    draai(4.5);
    EXPECT_FALSE(lamp_aan());
    EXPECT_EQ(status().find("stilte"), std::string::npos) << status();
    kind<QCheckBox>(m.get(), "toon")->click();
    ASSERT_TRUE(wacht_tot([&] { return status() == "stilte 3 s"; }, 10.0)) << status();
}

} // namespace
