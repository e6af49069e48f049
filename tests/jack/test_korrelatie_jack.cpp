// The correlation meter fed through the real capture stream on the JACK server.
#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "steun/jack_spelers.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"
#include "ui/thema.h"

namespace {

struct KorrelatieJack : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void SetUp() override
    {
        m = std::make_unique<Meter>(Schalen(), echte_keuzes());
        m->show();
        ASSERT_TRUE(wacht_tot([&] { return m->opname().stream() && !m->opname().bezig(); }, 10.0))
            << tekst_van(m.get(), "status").toStdString();
        // The capture stream listens where the server's capture ports go: feed
        // the source there too.
        for (int c = 0; c < 2; ++c) {
            const auto invoer = bron.verbonden_met("system:capture_" + std::to_string(c + 1));
            ASSERT_FALSE(invoer.empty());
            for (const auto& p : invoer)
                ASSERT_TRUE(bron.verbind(bron.uitgang(c), p));
        }
    }
    void TearDown() override
    {
        // A failed set-up leaves no meter.
        if (m) m->opname().sluit();
    }

    double korr() const { return m->opname().meting().korr.load(); }
    QRgb kleur(int blok) const { return kind<Korrelatiebalk>(m.get(), "korrelatiebalk")->kleur_van(blok); }

    Toonbron bron{"korvel-korrbron", 1000.0};
    std::unique_ptr<Meter> m;
};

TEST_F(KorrelatieJack, GelijkNaarPlusEenOmgekeerdNaarMinEen)
{
    bron.teken = -1;
    ASSERT_TRUE(wacht_tot([&] { return korr() < -0.995; }, 10.0)) << korr();
    draai(0.1);
    ASSERT_EQ(kind<Korrelatiebalk>(m.get(), "korrelatiebalk")->aantal_blokken(), 61);
    EXPECT_EQ(kleur(0), thema::AAN_ROOD.rgb());
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(kleur(i), QColor("#5c1410").rgb()) << i;
    for (int i = 31; i <= 60; ++i)
        EXPECT_EQ(kleur(i), thema::UIT_AMBER.rgb()) << i;

    bron.teken = 1;
    ASSERT_TRUE(wacht_tot([&] { return korr() > 0.995; }, 10.0)) << korr();
    draai(0.1);
    EXPECT_EQ(kleur(60), thema::AAN_AMBER.rgb());
    for (int i = 30; i < 60; ++i)
        EXPECT_EQ(kleur(i), QColor("#6b3c06").rgb()) << i;
    EXPECT_EQ(kleur(29), thema::UIT_AMBER.rgb());
}

TEST_F(KorrelatieJack, ToonOpDeMeterLegtDeBlokkenOpzij)
{
    ASSERT_TRUE(wacht_tot([&] { return korr() > 0.995; }, 10.0)) << korr();
    kind<QCheckBox>(m.get(), "toon")->click();
    ASSERT_TRUE(kind<QCheckBox>(m.get(), "toon")->isChecked());
    draai(0.05); // a block caught mid-analysis by the switch still finishes
    const double vast = korr();
    const double gestempeld = m->opname().laatste_blok();

    // Inverted and at full scale: would pull korr down and light the over lamp.
    bron.amp = 1.0;
    bron.teken = -1;
    draai(1.0);
    EXPECT_EQ(korr(), vast);
    EXPECT_FALSE(m->opname().meting().over.load());
    EXPECT_GT(m->opname().laatste_blok(), gestempeld) << "blocks still count as signs of life";
    for (double db : m->stand().db())
        EXPECT_NEAR(db, -9.0, 0.01) << "the tone drives the needles";

    kind<QCheckBox>(m.get(), "toon")->click();
    EXPECT_TRUE(wacht_tot([&] { return m->opname().meting().over.load() && korr() < 0.0; }, 5.0));
}

// Blocks stop while the tone is on the meter: the watchdog leaves the stream alone.
TEST_F(KorrelatieJack, WaakhondWachtZolangDeToonOpDeMeterStaat)
{
    kind<QCheckBox>(m.get(), "toon")->click();
    PaStream* const voor = m->opname().stream();
    const char* tmp = std::getenv("TMPDIR");
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    ASSERT_NE(server, nullptr);
    std::ifstream pidbestand(std::string(tmp ? tmp : "/tmp") + "/korvel-jack-" + server + ".pid");
    pid_t pid = 0;
    ASSERT_TRUE(pidbestand >> pid);

    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    draai(0.3); // blocks already buffered on their way to the meter still arrive
    const double gestempeld = m->opname().laatste_blok();
    draai(3.0); // past both the 1.5 s silence and the 2.5 s between restarts
    const bool stil = m->opname().laatste_blok() == gestempeld;
    const PaStream* na = m->opname().stream();
    const std::string status = tekst_van(m.get(), "status").toStdString();
    const bool bezig = m->opname().bezig();
    kill(pid, SIGCONT);

    EXPECT_TRUE(stil) << "the server went on delivering blocks";
    EXPECT_EQ(na, voor);
    EXPECT_FALSE(bezig);
    EXPECT_NE(status, "bron viel weg, opnieuw openen");
}

} // namespace
