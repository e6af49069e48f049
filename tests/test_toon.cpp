#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio/audiolaag.h"
#include "audio/toon.h"
#include "meter.h"

namespace {

TEST(ToonTekst, PrintfGMetDbEnNulZonderTeken)
{
    const struct {
        double db;
        const char* tekst;
    } gevallen[] = {
        {-9.0, "-9 dB"}, {-18.5, "-18.5 dB"},          {0.0, "0 dB"},
        {-0.0, "0 dB"},  {-12.3456789, "-12.3457 dB"}, {3.0, "3 dB"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(toon_tekst(g.db), g.tekst) << g.db;
}

// The tone as a formula, for comparison with the generated blocks.
double sinus(double amp, long frame) { return amp * std::sin(2.0 * std::numbers::pi * TOON_HZ * frame / 48000.0); }

TEST(VulToon, DuizendHertzMetPiekVanHetNiveauOpBeideKanalen)
{
    const double amp = db2lin(-9.0);
    std::vector<float> blok(2 * 480);
    EXPECT_EQ(vul_toon(blok.data(), 480, 0, 48000, amp), 480);
    float piek = 0.0f;
    for (std::size_t n = 0; n < 480; ++n) {
        ASSERT_EQ(blok[2 * n], blok[2 * n + 1]) << n;
        EXPECT_NEAR(blok[2 * n], sinus(amp, static_cast<long>(n)), 1e-7) << n;
        if (n >= 48) {
            EXPECT_NEAR(blok[2 * n], blok[2 * (n - 48)], 1e-6) << "one period is 48 frames, at " << n;
        }
        piek = std::max(piek, std::fabs(blok[2 * n]));
    }
    EXPECT_EQ(blok[0], 0.0f);
    EXPECT_NEAR(piek, 0.3548, 5e-5);
    EXPECT_FLOAT_EQ(blok[2 * 12], static_cast<float>(amp)); // a quarter period in: the crest
}

TEST(VulToon, BlokkenSluitenNaadloosAan)
{
    const double amp = 0.5;
    std::vector<float> los(2 * 512 * 3), geheel(2 * 512 * 3);
    long fase = 1000;
    for (int b = 0; b < 3; ++b)
        fase = vul_toon(los.data() + 2 * 512 * b, 512, fase, 48000, amp);
    EXPECT_EQ(fase, 1000 + 3 * 512);
    vul_toon(geheel.data(), 512 * 3, 1000, 48000, amp);
    EXPECT_EQ(los, geheel);
}

TEST(VulToon, TellerLooptRondZonderSprongInDeGolf)
{
    const double amp = 0.5;
    // 47900 lies 44 frames into a period: the block crosses the end of the
    // second and must go on exactly as one that starts 44 frames in.
    std::vector<float> rond(2 * 512), vergelijk(2 * 512);
    EXPECT_EQ(vul_toon(rond.data(), 512, 47900, 48000, amp), 412);
    vul_toon(vergelijk.data(), 512, 44, 48000, amp);
    for (std::size_t i = 0; i < rond.size(); ++i)
        EXPECT_NEAR(rond[i], vergelijk[i], 1e-6) << i;

    // A block longer than the second wraps as well.
    std::vector<float> lang(2 * 48100);
    EXPECT_EQ(vul_toon(lang.data(), 48100, 100, 48000, amp), 200);
}

struct ToonMeterTest : ::testing::Test {
    void SetUp() override
    {
        SCHALEN = ingebouwde_schalen();
        zet_schaal(SCHALEN.begin().key());
        m = std::make_unique<Meter>(std::nullopt, "ppm", false, std::nullopt, false);
    }
    void TearDown() override
    {
        SCHALEN = ingebouwde_schalen();
        zet_schaal(SCHALEN.begin().key());
    }
    void zet_modus(Modus modus)
    {
        m->modus = modus;
        m->gedeeld->modus = modus;
    }
    void tik(int n)
    {
        for (int i = 0; i < n; ++i)
            m->tik();
    }
    std::unique_ptr<Meter> m;
};

TEST_F(ToonMeterTest, KnoppenDragenHetToonniveauVanDeSchaal)
{
    EXPECT_EQ(m->v_toon->text(), "-9 dB op de meter");
    EXPECT_EQ(m->v_toon_uit->text(), "-9 dB naar uitgang");

    Json nul = SCHALEN.begin().value();
    nul["toon"] = -0.0;
    SCHALEN["Nul"] = nul;
    ASSERT_FALSE(zet_schaal("Nul"));
    m->benoem_toon();
    EXPECT_EQ(m->v_toon->text(), "0 dB op de meter");
    EXPECT_EQ(m->v_toon_uit->text(), "0 dB naar uitgang");
}

TEST_F(ToonMeterTest, UitlezingenKomenOpHetToonniveau)
{
    const struct {
        Modus modus;
        const char* uitlezing;
    } gevallen[] = {{Modus::ppm, " -9.0"}, {Modus::peak, " -9.0"}, {Modus::vu, "-12.0"}};
    for (const auto& g : gevallen) {
        SetUp();
        zet_modus(g.modus);
        m->v_toon->click();
        ASSERT_TRUE(m->gedeeld->toon_actief.load());
        tik(100); // 2 s, several times the slowest time constant
        for (auto* l : m->lbl_db)
            EXPECT_EQ(l->text(), g.uitlezing) << modus_tekst(g.modus);
        EXPECT_EQ(m->lbl_ovr->palette().color(QPalette::Window), QColor("#2a1412"));
    }
}

TEST_F(ToonMeterTest, ProefbeeldStaatStilEnGaatVerderWaarHetWas)
{
    ASSERT_TRUE(m->gedeeld->demo.load());
    tik(10);
    ASSERT_DOUBLE_EQ(m->demo_t, 0.2);

    m->piek = {-3.0, -4.0};
    m->gedeeld->meting.over = true;
    m->v_toon->click();
    EXPECT_EQ(m->piek, (std::array{-200.0, -200.0}));
    EXPECT_FALSE(m->gedeeld->meting.over.load());

    tik(25);
    EXPECT_DOUBLE_EQ(m->demo_t, 0.2);
    const double toon_naald = m->gedeeld->meting.kanalen[0].a.load();
    EXPECT_NEAR(lin2db(toon_naald), -9.0, 0.01);

    m->piek = {-3.0, -4.0};
    m->gedeeld->meting.over = true;
    m->v_toon->click();
    EXPECT_FALSE(m->gedeeld->toon_actief.load());
    EXPECT_EQ(m->piek, (std::array{-200.0, -200.0}));
    EXPECT_FALSE(m->gedeeld->meting.over.load());

    tik(1);
    EXPECT_DOUBLE_EQ(m->demo_t, 0.22);
    EXPECT_NE(m->gedeeld->meting.kanalen[0].a.load(), toon_naald);
}

TEST_F(ToonMeterTest, ZonderAudiolaagGaatDeUitgangMeteenWeerUit)
{
    for (int poging = 0; poging < 2; ++poging) {
        m->v_toon_uit->click();
        EXPECT_FALSE(m->v_toon_uit->isChecked());
        EXPECT_EQ(m->toon_uit_aan(), 0);
        EXPECT_EQ(m->uitgang, nullptr);
        EXPECT_EQ(m->status->text(), "geen PortAudio, toon kan niet naar buiten");
    }
}

// PortAudio without any output device: a real open failure.
TEST_F(ToonMeterTest, ZonderUitvoerapparaatMisluktDeUitgang)
{
    ASSERT_TRUE(start_audiolaag());
    if (Pa_GetDefaultOutputDevice() != paNoDevice) GTEST_SKIP() << "this machine has an output device";
    m = std::make_unique<Meter>(std::nullopt, "ppm", false, std::nullopt, true);
    m->v_toon_uit->click();
    EXPECT_FALSE(m->v_toon_uit->isChecked());
    EXPECT_EQ(m->uitgang, nullptr);
    EXPECT_EQ(m->status->text(), "uitgang mislukt: geen standaarduitgang gevonden");
}

} // namespace
