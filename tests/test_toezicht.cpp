// The window's silence lamp and log, without a stream: the lamp beside the
// over lamp only with --silence, a threshold from the settings file refused
// with a message, and the log's lines, its failure told once and its return.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/logboek.h"
#include "metering/logregel.h"
#include "settings/instellingen.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "ui/rapporttekening.h"
#include "ui/statusregel.h"
#include "ui/thema.h"

namespace {

namespace fs = std::filesystem;

std::string lees(const fs::path& pad)
{
    std::ifstream in(pad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Toezicht : ::testing::Test {
    std::unique_ptr<Meter> maak(Startkeuzes k)
    {
        k = testkeuzes(klok, k);
        k.wandklok = [this] { return wand; };
        auto m = std::make_unique<Meter>(Schalen(), std::move(k));
        m->show();
        QApplication::processEvents();
        return m;
    }
    void tik(Meter& m, int keer)
    {
        for (int i = 0; i < keer; ++i) {
            klok.nu += 20;
            wand += 20;
            m.tik();
        }
    }
    std::string status(const Meter& m) const { return tekst_van(&m, "status").toStdString(); }

    EigenMappen mappen;
    Testklok klok;
    std::int64_t wand = 1'797'468'000'000; // ms since 1970, on a whole second
    QTemporaryDir tmp;
    fs::path map = tmp.path().toStdString();
};

TEST_F(Toezicht, LampNaastDeOverlampAlleenMetStilte)
{
    auto zonder = maak({});
    EXPECT_EQ(zonder->findChild<QLabel*>("stil"), nullptr);
    const QRect ovr = kind<QLabel>(zonder.get(), "ovr")->geometry();

    Startkeuzes k;
    k.stilte = 12;
    auto met = maak(k);
    auto* stil = kind<QLabel>(met.get(), "stil");
    auto* over = kind<QLabel>(met.get(), "ovr");
    // The two lamps share the over lamp's place, side by side.
    EXPECT_EQ(over->geometry().topLeft(), ovr.topLeft());
    EXPECT_EQ(over->height(), ovr.height());
    EXPECT_EQ(stil->y(), ovr.y());
    EXPECT_EQ(stil->height(), ovr.height());
    EXPECT_GT(stil->x(), over->geometry().right());
    EXPECT_LE(stil->geometry().right(), ovr.right());
    EXPECT_EQ(stil->text(), "STIL");
    EXPECT_EQ(stil->palette().color(QPalette::Window), thema::OVER_UIT_ACHTER);

    // No stream, no silence, however long.
    tik(*met, 800);
    EXPECT_EQ(stil->palette().color(QPalette::Window), thema::OVER_UIT_ACHTER);
    EXPECT_EQ(status(*met).find("stilte"), std::string::npos);
}

TEST_F(Toezicht, DrempelUitDeInstellingen)
{
    Startkeuzes k;
    k.stilte = 5;
    for (const char* waarde : {"-5", "\"-40\"", "-200"}) {
        std::ofstream(instellingen_pad(), std::ios::binary) << "{\"stilte_drempel\": " << waarde << "}";
        auto m = maak(k);
        EXPECT_NE(
            status(*m).find("stilte_drempel " + std::string(waarde) + " geweigerd (-120 tot -10 dBFS), -50 dBFS geldt"),
            std::string::npos)
            << status(*m);
        m->close();
        // The refused value stays in the file, to be put right there.
        EXPECT_EQ(lees_instellingen(instellingen_pad()).stilte_drempel, nlohmann::ordered_json::parse(waarde));
    }
    std::ofstream(instellingen_pad(), std::ios::binary) << "{\"stilte_drempel\": -40}";
    EXPECT_EQ(status(*maak(k)).find("geweigerd"), std::string::npos);
    // Without --silence the threshold is not used, and not judged.
    std::ofstream(instellingen_pad(), std::ios::binary) << "{\"stilte_drempel\": 3}";
    EXPECT_EQ(status(*maak({})).find("geweigerd"), std::string::npos);
}

TEST_F(Toezicht, LogEenRegelPerSecondeEnDeLaatsteBijHetSluiten)
{
    Startkeuzes k;
    k.stilte = 5;
    k.log = map / "log.csv";
    const std::int64_t begin = wand / 1000;
    auto m = maak(k);
    tik(*m, 125); // 2.5 s
    m->close();
    std::istringstream regels(lees(map / "log.csv"));
    std::vector<std::string> alle;
    for (std::string r; std::getline(regels, r);)
        alle.push_back(r);
    ASSERT_EQ(alle.size(), 4u) << lees(map / "log.csv");
    EXPECT_EQ(alle[0], "tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang\r");
    // Nothing measured: empty peaks, the alarm off; the input named once.
    const auto tijd = [](std::int64_t s) { return log_tijd(s, QDateTime::fromSecsSinceEpoch(s).offsetFromUtc()); };
    EXPECT_EQ(alle[1], tijd(begin) + ",,,,,,,,,0,\"geen audio, proefbeeld\"\r");
    EXPECT_EQ(alle[2], tijd(begin + 1) + ",,,,,,,,,0,\r");
    EXPECT_EQ(alle[3], tijd(begin + 2) + ",,,,,,,,,0,\r");
}

TEST_F(Toezicht, LogDatNietKanWordtEenKeerGemeldEnHervat)
{
    Startkeuzes k;
    k.log = map / "later" / "log.csv";
    const std::int64_t begin = wand / 1000;
    auto m = maak(k);
    tik(*m, 60);
    EXPECT_EQ(status(*m), "log niet te schrijven (map bestaat niet): " + k.log->string());
    // Said once: a later text is not pushed aside while the failure lasts.
    kind<Statusregel>(m.get(), "status")->zet_tekst("ander bericht");
    tik(*m, 100);
    EXPECT_EQ(status(*m), "ander bericht");
    fs::create_directories(map / "later");
    tik(*m, 50);
    EXPECT_EQ(status(*m), "log wordt weer geschreven: " + k.log->string());
    m->close();
    // The seconds that could not be written waited, and came in order.
    const auto tijd = [](std::int64_t s) { return log_tijd(s, QDateTime::fromSecsSinceEpoch(s).offsetFromUtc()); };
    std::istringstream regels(lees(*k.log));
    std::vector<std::string> alle;
    for (std::string r; std::getline(regels, r);)
        alle.push_back(r);
    ASSERT_EQ(alle.size(), 6u) << lees(*k.log);
    EXPECT_EQ(alle[0].substr(0, 5), "tijd,");
    for (std::size_t i = 1; i < alle.size(); ++i)
        EXPECT_EQ(alle[i].substr(0, alle[i].find(',')), tijd(begin + static_cast<std::int64_t>(i) - 1)) << i;
}

// Longer than the lines kept: the oldest are lost, and the text that says the
// log is written again counts them.
TEST_F(Toezicht, LogBewaartDeLaatsteRegels)
{
    Startkeuzes k;
    k.log = map / "later" / "log.csv";
    auto m = maak(k);
    tik(*m, static_cast<int>(LOG_WACHT_MAX + 3) * 50);
    fs::create_directories(map / "later");
    tik(*m, 50);
    EXPECT_EQ(status(*m), "log wordt weer geschreven: " + k.log->string() + " (3 regels verloren)");
    m->close();
    std::istringstream regels(lees(*k.log));
    std::size_t aantal = 0;
    for (std::string r; std::getline(regels, r);)
        ++aantal;
    EXPECT_EQ(aantal, 1 + LOG_WACHT_MAX + 2) << "the header, the lines kept, the last two seconds";
}

// "Rapport" writes a PNG beside the log and says where; the end of a logged
// run with loudness writes one more. Nothing measured reads so.
TEST_F(Toezicht, RapportNaastHetLog)
{
    Startkeuzes k;
    k.luidheid = true;
    k.log = map / "uitzending.csv";
    auto m = maak(k);
    tik(*m, 60);
    kind<QPushButton>(m.get(), "luid_rapport")->click();
    std::vector<fs::path> rapporten;
    for (const auto& e : fs::directory_iterator(map))
        if (e.path().extension() == ".png") rapporten.push_back(e.path());
    ASSERT_EQ(rapporten.size(), 1u);
    EXPECT_EQ(rapporten[0].filename().string().rfind("uitzending-rapport-", 0), 0u) << rapporten[0];
    EXPECT_EQ(status(*m), "rapport geschreven: " +
                              QDir::toNativeSeparators(QString::fromStdString(rapporten[0].string())).toStdString());
    const QImage beeld(QString::fromStdString(rapporten[0].string()));
    ASSERT_EQ(beeld.size(), QSize(RAPPORT_B, RAPPORT_H));
    EXPECT_EQ(beeld.pixelColor(rapport_oordeel().topLeft() + QPoint(5, 5)), thema::RAPPORT_RASTER);
    EXPECT_EQ(beeld.pixelColor(rapport_grafiek().left() + 5, rapport_rij(-23.0)), thema::RAPPORT_DOEL);

    kind<QPushButton>(m.get(), "luid_rapport")->click(); // the same second: a name of its own
    m->close();
    int aantal = 0;
    for (const auto& e : fs::directory_iterator(map))
        aantal += e.path().extension() == ".png";
    EXPECT_EQ(aantal, 3);
}

} // namespace
