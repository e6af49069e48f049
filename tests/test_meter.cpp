#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "meter.h"
#include "settings/instellingen.h"
#include "settings/mappen.h"

namespace {

QColor tekstkleur(QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor achtergrond(QWidget* w) { return w->palette().color(QPalette::Window); }

struct MeterTest : ::testing::Test {
    void SetUp() override
    {
        SCHALEN = ingebouwde_schalen();
        m = std::make_unique<Meter>(std::nullopt, "ppm", false, std::nullopt, false);
    }
    // Holds both needles at a level, with no drive of the cycle's own.
    void zet_niveau(double db)
    {
        m->gedeeld->demo = false;
        for (auto& k : m->gedeeld->meting.kanalen)
            k.a = db2lin(db);
    }
    std::unique_ptr<Meter> m;
};

TEST_F(MeterTest, BeginstandZonderAudio)
{
    EXPECT_EQ(m->windowTitle(), "Korvel-meter");
    EXPECT_EQ(m->schaal_naam, "TV broadcast");
    EXPECT_TRUE(m->gedeeld->demo.load());
    EXPECT_EQ(m->gedeeld->meting.korr.load(), 1.0);
    EXPECT_EQ(m->lbl_db[0]->text(), "  -");
}

TEST_F(MeterTest, ZonderNaaldbewegingTonenDeUitlezingenOndergrens)
{
    m->gedeeld->demo = false;
    m->tik();
    for (auto* l : m->lbl_db) {
        EXPECT_EQ(l->text(), "<-60");
        EXPECT_EQ(tekstkleur(l), AAN_AMBER);
    }
}

TEST_F(MeterTest, Plus20TiltDeWeergaveMaarNietDeOverlamp)
{
    zet_niveau(-30.0);
    m->wissel_plus20();
    m->tik();
    EXPECT_EQ(m->lbl_db[0]->text(), "-10.0");
    EXPECT_EQ(achtergrond(m->lbl_ovr), QColor("#2a1412"));
    EXPECT_EQ(m->k_plus->palette().color(QPalette::Button), QColor("#7a3b00"));
    m->wissel_plus20();
    EXPECT_EQ(m->k_plus->palette().color(QPalette::Button), QColor("#1a1a1c"));
}

TEST_F(MeterTest, RoodVanafRoodVanaf)
{
    zet_niveau(-9.0);
    m->tik();
    EXPECT_EQ(m->lbl_db[1]->text(), " -9.0");
    EXPECT_EQ(tekstkleur(m->lbl_db[1]), AAN_ROOD);
}

// The readout draws its text right-aligned, in its text colour.
TEST_F(MeterTest, UitlezingTekentRechtsUitgelijnd)
{
    zet_niveau(-9.0);
    m->tik();
    const QImage beeld = m->lbl_db[0]->grab().toImage();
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
    m->gedeeld->meting.over = true;
    m->tik();
    m->tik();
    EXPECT_EQ(achtergrond(m->lbl_ovr), AAN_ROOD);
    EXPECT_EQ(tekstkleur(m->lbl_ovr), QColor("#ffffff"));
    m->reset_piek();
    m->tik();
    EXPECT_EQ(achtergrond(m->lbl_ovr), QColor("#2a1412"));
    EXPECT_EQ(tekstkleur(m->lbl_ovr), QColor("#9a9a9a"));
}

TEST_F(MeterTest, MemoEnResetVanDePiek)
{
    zet_niveau(-6.0);
    m->wissel_memo();
    EXPECT_EQ(m->k_memo->palette().color(QPalette::ButtonText), QColor("#ffdcae"));
    m->tik();
    zet_niveau(-40.0);
    m->piek_tijd = {0, 0}; // the hold ran out long ago
    m->tik();
    EXPECT_EQ(m->lbl_db[0]->text(), " -6.0");
    m->reset_piek();
    m->tik();
    EXPECT_EQ(m->lbl_db[0]->text(), "-40.0");
    EXPECT_TRUE(m->memo);
}

TEST_F(MeterTest, DemoBeweegtDeNaaldenBinnenHaarBereik)
{
    for (int i = 0; i < 300; ++i)
        m->tik();
    EXPECT_NEAR(m->demo_t, 6.0, 1e-9);
    for (double d : m->db) {
        EXPECT_GT(d, -30.0);
        EXPECT_LT(d, 3.5);
    }
    EXPECT_FALSE(m->gedeeld->meting.over.load());
}

TEST(MeterModus, DemoInVuBlijftDonker)
{
    SCHALEN = ingebouwde_schalen();
    Meter m(std::nullopt, "vu", false, std::nullopt, false);
    for (int i = 0; i < 100; ++i)
        m.tik();
    EXPECT_EQ(m.lbl_db[0]->text(), "<-60");
}

TEST(MeterSchaal, OnbekendeNaamGeeftDeEersteSchaal)
{
    SCHALEN = ingebouwde_schalen();
    Meter m(std::nullopt, "ppm", false, std::string("Bestaat niet"), false);
    EXPECT_EQ(m.schaal_naam, "TV broadcast");
    Meter r(std::nullopt, "ppm", false, std::string("Radio"), false);
    EXPECT_EQ(r.schaal_naam, "Radio");
    EXPECT_DOUBLE_EQ(ROOD_PLAATS, 1.0);
}

TEST(MeterSchaal, OnbruikbareSchaalValtTerugOpDeEersteDieWerkt)
{
    SCHALEN = ingebouwde_schalen();
    SCHALEN["TV broadcast"] = "geen record";
    SCHALEN["Kapot"] = Json::object();
    testing::internal::CaptureStdout();
    Meter m(std::nullopt, "ppm", false, std::string("Kapot"), false);
    const std::string uit = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.schaal_naam, "Radio");
    EXPECT_DOUBLE_EQ(ROOD_PLAATS, 1.0);
    EXPECT_NE(uit.find("schaal \"Kapot\" niet bruikbaar: "), std::string::npos) << uit;
    m.gedeeld->demo = false;
    m.tik();
    EXPECT_EQ(m.lbl_db[0]->text(), "<-60");
    SCHALEN = ingebouwde_schalen();
}

// Scale and mode at start: the command line against the saved settings.
TEST(MeterKeuze, SchaalEnModusUitOpdrachtregelEnInstellingen)
{
    struct Geval {
        const char* bewaard;
        std::optional<std::string> schaal;
        const char* modus;
        const char* verwachte_schaal;
        Modus verwachte_modus;
    };
    const Geval gevallen[] = {
        {R"({"schaal": "Radio"})", std::nullopt, "ppm", "Radio", Modus::ppm},
        {R"({"schaal": "Radio"})", "TV broadcast", "ppm", "TV broadcast", Modus::ppm},
        {R"({"schaal": "Radio"})", "Bestaat niet", "ppm", "TV broadcast", Modus::ppm},
        {R"({"schaal": "Weg"})", std::nullopt, "vu", "TV broadcast", Modus::vu},
        {R"({"ballistiek": "peak"})", std::nullopt, "vu", "TV broadcast", Modus::peak},
        {R"({"ballistiek": "PPM"})", std::nullopt, "vu", "TV broadcast", Modus::vu},
        {R"({"ballistiek": "vu"})", std::nullopt, "ppm", "TV broadcast", Modus::vu},
        {R"({"schaal": 3, "ballistiek": null})", std::nullopt, "ppm", "TV broadcast", Modus::ppm},
    };
    SCHALEN = ingebouwde_schalen();
    const auto pad = eigen_map() / INSTELLINGEN_BESTAND;
    for (const auto& g : gevallen) {
        std::ofstream(pad, std::ios::binary | std::ios::trunc) << g.bewaard;
        Meter m(std::nullopt, g.modus, false, g.schaal, false);
        EXPECT_EQ(m.schaal_naam, g.verwachte_schaal) << g.bewaard;
        EXPECT_EQ(m.modus, g.verwachte_modus) << g.bewaard;
        EXPECT_EQ(m.gedeeld->modus, g.verwachte_modus) << g.bewaard;
    }
    std::filesystem::remove(pad);
}

} // namespace
