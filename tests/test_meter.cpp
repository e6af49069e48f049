// The window's display cycle as a user sees it: readouts, over lamp, Memo,
// +20 dB and Reset, the demo picture, and the choice of scale and mode at
// start. Each test runs the cycles itself with a clock of its own.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "audio/audiostart.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "settings/instellingen.h"
#include "steun/bestand.h"
#include "steun/venster.h"
#include "steun/wacht.h"
#include "ui/thema.h"

namespace {

using thema::AAN_AMBER;
using thema::AAN_ROOD;

QColor tekstkleur(QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor achtergrond(QWidget* w) { return w->palette().color(QPalette::Window); }

struct MeterTest : Vensterproef {
    // Holds both needles at a level.
    void zet_niveau(double db)
    {
        for (auto& k : naalden(m).kanalen)
            k.a = db2lin(db);
    }
    void klik(const char* naam) { kind<QPushButton>(&m, naam)->click(); }
    QString lees(int c) { return kind<QLabel>(&m, c == 0 ? "piek_l" : "piek_r")->text(); }
    QLabel* lamp() { return kind<QLabel>(&m, "ovr"); }

    const std::unique_ptr<Meter> venster_ = venster();
    Meter& m = *venster_;
};

TEST_F(MeterTest, BeginstandZonderAudio)
{
    EXPECT_EQ(m.windowTitle(), "Korvel-meter");
    EXPECT_EQ(m.schaal_naam(), "TV broadcast");
    EXPECT_TRUE(m.opname().demo());
    EXPECT_EQ(m.opname().meting().korr.load(), 1.0);
    EXPECT_EQ(lees(0), "  -");
}

TEST_F(MeterTest, ZonderNaaldbewegingTonenDeUitlezingenOndergrens)
{
    m.tik();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(lees(c), "<-60");
        EXPECT_EQ(tekstkleur(kind<QLabel>(&m, c == 0 ? "piek_l" : "piek_r")), AAN_AMBER);
    }
}

TEST_F(MeterTest, Plus20TiltDeWeergaveMaarNietDeOverlamp)
{
    zet_niveau(-30.0);
    klik("plus20");
    m.tik();
    EXPECT_EQ(lees(0), "-10.0");
    EXPECT_EQ(achtergrond(lamp()), QColor("#2a1412"));
    auto* knop = kind<QPushButton>(&m, "plus20");
    EXPECT_EQ(knop->palette().color(QPalette::Button), QColor("#7a3b00"));
    klik("plus20");
    EXPECT_EQ(knop->palette().color(QPalette::Button), QColor("#1a1a1c"));
}

TEST_F(MeterTest, RoodVanafRoodVanaf)
{
    zet_niveau(-9.0);
    m.tik();
    EXPECT_EQ(lees(1), " -9.0");
    EXPECT_EQ(tekstkleur(kind<QLabel>(&m, "piek_r")), AAN_ROOD);
}

// The readout draws its text right-aligned, in its text colour.
TEST_F(MeterTest, UitlezingTekentRechtsUitgelijnd)
{
    zet_niveau(-9.0);
    m.tik();
    const QImage beeld = kind<QLabel>(&m, "piek_l")->grab().toImage();
    int links = beeld.width(), rechts = -1;
    for (int y = 0; y < beeld.height(); ++y) {
        for (int x = 0; x < beeld.width(); ++x) {
            const QColor c = beeld.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
        }
    }
    ASSERT_GE(rechts, 0) << "no text drawn";
    EXPECT_GE(rechts, beeld.width() - 1 - beeld.width() / 8);
    EXPECT_GT(links, beeld.width() / 8); // " -9.0" leaves its leading blank free
}

TEST_F(MeterTest, OverlampBlijftTotReset)
{
    zet_niveau(-40.0);
    naalden(m).over = true;
    m.tik();
    m.tik();
    EXPECT_EQ(achtergrond(lamp()), AAN_ROOD);
    EXPECT_EQ(tekstkleur(lamp()), QColor("#ffffff"));
    klik("reset");
    m.tik();
    EXPECT_EQ(achtergrond(lamp()), QColor("#2a1412"));
    EXPECT_EQ(tekstkleur(lamp()), QColor("#9a9a9a"));
}

TEST_F(MeterTest, MemoEnResetVanDePiek)
{
    zet_niveau(-6.0);
    klik("memo");
    EXPECT_EQ(kind<QPushButton>(&m, "memo")->palette().color(QPalette::ButtonText), QColor("#ffdcae"));
    m.tik();
    zet_niveau(-40.0);
    klok.nu += 60'000; // the hold ran out long ago
    m.tik();
    EXPECT_EQ(lees(0), " -6.0");
    klik("reset");
    m.tik();
    EXPECT_EQ(lees(0), "-40.0");
    EXPECT_TRUE(m.stand().memo());
}

// The peak hold follows the window's clock: a held value stays 1500 ms and
// then follows the level.
TEST_F(MeterTest, PiekhoudingVolgtDeKlok)
{
    zet_niveau(-6.0);
    m.tik();
    zet_niveau(-20.0);
    klok.nu += 1500;
    m.tik();
    EXPECT_EQ(lees(0), " -6.0");
    klok.nu += 1;
    m.tik();
    EXPECT_EQ(lees(0), "-20.0");
}

// The window is on the screen before the audio layer has probed its
// devices: no list, no demo, "bron openen"; the list comes with the outcome.
// Windows built one or more in a test, each on the test's own ground.
using MeterStart = Vensterproef;
using MeterDemo = Vensterproef;
using MeterSchaal = Vensterproef;
using MeterKeuze = Vensterproef;

TEST_F(MeterStart, DeGeluidsbibliotheekStartNaHetVenster)
{
    Startkeuzes keuzes;
    keuzes.heeft_audio = std::nullopt;
    const auto v = venster(keuzes);
    Meter& m = *v;
    auto* lijst = kind<QComboBox>(&m, "ingang");
    EXPECT_EQ(lijst->count(), 0);
    EXPECT_FALSE(m.opname().demo());
    EXPECT_EQ(tekst_van(&m, "status"), "bron openen");
    m.tik();
    EXPECT_EQ(tekst_van(&m, "piek_l"), "<-60");

    auto* start = m.findChild<Audiostart*>();
    ASSERT_NE(start, nullptr);
    bool gestart = false;
    QObject ontvanger;
    QObject::connect(start, &Audiostart::gestart, &ontvanger, [&] { gestart = true; });
    ASSERT_TRUE(wacht_tot([&] { return gestart; }, 60.0));
    EXPECT_GE(lijst->count(), 1);
}

// A close before the audio layer answered keeps the input saved last time:
// the list is still empty then, and an empty name would lose the choice.
TEST_F(MeterStart, SluitenVoorDeGeluidsbibliotheekBewaartDeIngang)
{
    schrijf_instellingenbestand(R"({"ingang": "2: system [JACK]"})");
    Startkeuzes keuzes;
    keuzes.heeft_audio = std::nullopt;
    const auto v = venster(keuzes);
    Meter& m = *v;
    m.close();
    EXPECT_EQ(lees_instellingen(instellingen_pad()).ingang, "2: system [JACK]");
}

TEST_F(MeterDemo, BeweegtDeNaaldenBinnenHaarBereik)
{
    proefbeeld = true;
    const auto v = venster();
    Meter& m = *v;
    for (int i = 0; i < 300; ++i)
        m.tik();
    for (double d : m.stand().db()) {
        EXPECT_GT(d, -30.0);
        EXPECT_LT(d, 3.5);
    }
    EXPECT_FALSE(m.opname().meting().over.load());
}

TEST_F(MeterDemo, InVuBlijftHetDonker)
{
    proefbeeld = true;
    Startkeuzes keuzes;
    keuzes.modus = Modus::vu;
    const auto v = venster(keuzes);
    Meter& m = *v;
    for (int i = 0; i < 100; ++i)
        m.tik();
    EXPECT_EQ(kind<QLabel>(&m, "piek_l")->text(), "<-60");
}

TEST_F(MeterSchaal, OnbruikbareSchaalValtTerugOpDeEersteDieWerkt)
{
    Schalen schalen;
    schalen.voeg_samen({{"TV broadcast", "geen record"}, {"Kapot", Json::object()}});
    testing::internal::CaptureStdout();
    Startkeuzes keuzes;
    keuzes.schaal = "Kapot";
    const auto v = venster(keuzes, schalen);
    Meter& m = *v;
    const std::string uit = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.schaal_naam(), "Radio");
    EXPECT_NE(uit.find("schaal \"Kapot\" niet bruikbaar: "), std::string::npos) << uit;
    m.tik();
    EXPECT_EQ(kind<QLabel>(&m, "piek_l")->text(), "<-60");
}

// Scale and mode at start: the command line against the saved settings.
TEST_F(MeterKeuze, SchaalEnModusUitOpdrachtregelEnInstellingen)
{
    struct Geval {
        const char* bewaard;
        std::optional<std::string> schaal;
        Modus modus;
        const char* verwachte_schaal;
        Modus verwachte_modus;
    };
    const Geval gevallen[] = {
        {R"({"schaal": "Radio"})", std::nullopt, Modus::ppm, "Radio", Modus::ppm},
        {R"({"schaal": "Radio"})", "TV broadcast", Modus::ppm, "TV broadcast", Modus::ppm},
        {R"({"schaal": "Radio"})", "Bestaat niet", Modus::ppm, "TV broadcast", Modus::ppm},
        {R"({"schaal": "Weg"})", std::nullopt, Modus::vu, "TV broadcast", Modus::vu},
        {R"({"ballistiek": "peak"})", std::nullopt, Modus::vu, "TV broadcast", Modus::peak},
        {R"({"ballistiek": "PPM"})", std::nullopt, Modus::vu, "TV broadcast", Modus::vu},
        {R"({"ballistiek": "vu"})", std::nullopt, Modus::ppm, "TV broadcast", Modus::vu},
        {R"({"schaal": 3, "ballistiek": null})", std::nullopt, Modus::ppm, "TV broadcast", Modus::ppm},
        {R"([1, 2])", "Radio", Modus::vu, "Radio", Modus::vu},
    };
    for (const auto& g : gevallen) {
        schrijf_instellingenbestand(g.bewaard);
        Startkeuzes keuzes;
        keuzes.modus = g.modus;
        keuzes.schaal = g.schaal;
        const auto v = venster(keuzes);
        Meter& m = *v;
        EXPECT_EQ(m.schaal_naam(), g.verwachte_schaal) << g.bewaard;
        EXPECT_EQ(m.stand().modus(), g.verwachte_modus) << g.bewaard;
    }
}

} // namespace
