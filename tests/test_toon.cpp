#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/toonuitgang.h"
#include "metering/decibel.h"
#include "steun/venster.h"
#include "ui/statusregel.h"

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

// The tone check buttons of a window without audio, its cycles run by the test.
struct ToonMeterTest : Vensterproef {
    ToonMeterTest() { proefbeeld = true; }
    void bouw(const Schalen& schalen = {}, Startkeuzes keuzes = {})
    {
        m = venster(std::move(keuzes), schalen);
        toon = kind<QCheckBox>(m.get(), "toon");
        toon_uit = kind<QCheckBox>(m.get(), "toon_uit");
    }
    // Runs n display cycles on a clock that stands still.
    void tik(int n)
    {
        for (int i = 0; i < n; ++i)
            m->tik();
    }
    QString status() { return kind<Statusregel>(m.get(), "status")->text(); }
    std::unique_ptr<Meter> m;
    QCheckBox* toon = nullptr;
    QCheckBox* toon_uit = nullptr;
};

TEST_F(ToonMeterTest, KnoppenDragenHetToonniveauVanDeSchaal)
{
    bouw();
    EXPECT_EQ(toon->text(), "toon -9 dB op de meter");
    EXPECT_EQ(toon_uit->text(), "toon -9 dB naar uitgang");

    Json nul = ingebouwde_schalen()["TV broadcast"];
    nul["toon"] = -0.0;
    Schalen schalen;
    schalen.voeg_samen({{"Nul", nul}});
    Startkeuzes keuzes;
    keuzes.schaal = "Nul";
    bouw(schalen, keuzes);
    EXPECT_EQ(toon->text(), "toon 0 dB op de meter");
    EXPECT_EQ(toon_uit->text(), "toon 0 dB naar uitgang");
}

TEST_F(ToonMeterTest, UitlezingenKomenOpHetToonniveau)
{
    const struct {
        Modus modus;
        const char* uitlezing;
    } gevallen[] = {{Modus::ppm, " -9.0"}, {Modus::peak, " -9.0"}, {Modus::vu, "-12.0"}};
    for (const auto& g : gevallen) {
        Startkeuzes keuzes;
        keuzes.modus = g.modus;
        bouw({}, keuzes);
        toon->click();
        tik(100); // 2 s, several times the slowest time constant
        for (const char* naam : {"piek_l", "piek_r"})
            EXPECT_EQ(kind<QLabel>(m.get(), naam)->text(), g.uitlezing) << modus_naam(g.modus);
        EXPECT_EQ(kind<QLabel>(m.get(), "ovr")->palette().color(QPalette::Window), QColor("#2a1412"));
    }
}

// While the tone is on the meter the demo stands still; it goes on where it
// was once the tone is off. Both switches restart the held peaks and clear
// the over lamp.
TEST_F(ToonMeterTest, ProefbeeldStaatStilEnGaatVerderWaarHetWas)
{
    bouw();
    ASSERT_TRUE(m->opname().demo());
    tik(10);

    naalden(*m).over = true;
    toon->click();
    EXPECT_EQ(m->stand().piek(), (std::array{-200.0, -200.0}));
    EXPECT_FALSE(m->opname().meting().over.load());

    tik(25);
    EXPECT_NEAR(m->stand().db()[0], -9.0, 0.01);
    EXPECT_EQ(naalden(*m).kanalen[0].a.load(), VLOER) << "the tone has needles of its own";

    naalden(*m).over = true;
    toon->click();
    EXPECT_EQ(m->stand().piek(), (std::array{-200.0, -200.0}));
    EXPECT_FALSE(m->opname().meting().over.load());

    // The demo's next step is its 11th: the same as an untouched demo's.
    Meetwaarden geen;
    Meterstand demo(Modus::ppm);
    for (int i = 0; i < 11; ++i)
        demo.stap(0, geen, Bron::demo, -9.0);
    tik(1);
    EXPECT_DOUBLE_EQ(m->stand().db()[0], demo.db()[0]);
}

TEST_F(ToonMeterTest, ZonderGeluidsbibliotheekGaatDeUitgangMeteenWeerUit)
{
    bouw();
    for (int poging = 0; poging < 2; ++poging) {
        toon_uit->click();
        EXPECT_FALSE(toon_uit->isChecked());
        EXPECT_EQ(status(), "geen PortAudio, toon kan niet naar buiten");
    }
}

// PortAudio without any output device: a real open failure.
TEST_F(ToonMeterTest, ZonderUitvoerapparaatMisluktDeUitgang)
{
    ASSERT_TRUE(start_geluidsbibliotheek());
    if (Pa_GetDefaultOutputDevice() != paNoDevice) GTEST_SKIP() << "this machine has an output device";
    Startkeuzes keuzes;
    keuzes.heeft_audio = true;
    bouw({}, keuzes);
    toon_uit->click();
    EXPECT_FALSE(toon_uit->isChecked());
    EXPECT_EQ(status(), "uitgang mislukt: geen standaarduitgang gevonden");
}

} // namespace
