// Capture from the fixture's JACK server: opening, measuring a real signal, the
// over lamp and the watchdog.
#include <QComboBox>
#include <QLabel>
#include <csignal>
#include <gtest/gtest.h>

#include "audio/audiolaag.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "meter.h"

namespace {

const std::string SERVER = std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER") : "korvel-test";

class Invoer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(start_audiolaag()); }

    void SetUp() override
    {
        const auto system = apparaat("system", "JACK");
        ASSERT_TRUE(system);
        m = std::make_unique<Meter>(*system, "ppm", false, std::nullopt, true);
        ASSERT_TRUE(wacht_tot([&] { return !m->bezig; }, 5));
        bron = std::make_unique<JackKlant>("korvel-bron");
        verbind_bron();
    }

    // PortAudio numbers the ports of each new stream on: feed every capture port it has.
    void verbind_bron()
    {
        const auto poorten = bron->poorten("^PortAudio:in_", JackPortIsInput);
        ASSERT_EQ(poorten.size(), 2u);
        for (const auto& p : poorten)
            ASSERT_TRUE(bron->verbind(bron->uit(), p));
    }
    void TearDown() override
    {
        bron.reset();
        m->sluit_invoer();
        m.reset();
    }

    QString status() const { return m->status->text(); }
    bool over_aan() const { return m->lbl_ovr->palette().color(QPalette::Window) == AAN_ROOD; }

    std::unique_ptr<Meter> m;
    std::unique_ptr<JackKlant> bron;
};

TEST_F(Invoer, ListsTheServerAndOpensIt)
{
    const auto index = apparaat("system", "JACK");
    const QString tekst = QString("%1: system  [JACK Audio Connection Kit]").arg(*index);
    EXPECT_EQ(m->keuze->currentText(), tekst);
    ASSERT_EQ(static_cast<int>(m->apparaten.size()), m->keuze->count());
    for (const auto& [i, t] : m->apparaten)
        EXPECT_GT(Pa_GetDeviceInfo(i)->maxInputChannels, 0) << t;
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_FALSE(m->gedeeld->demo.load());
    EXPECT_NE(m->gedeeld->stream.load(), nullptr);
}

TEST_F(Invoer, SineMovesTheNeedlesToItsPeak)
{
    bron->sinus(0.2);
    draai(1.0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(lin2db(m->gedeeld->meting.kanalen[c].a.load()), -13.98, 0.05);
        EXPECT_EQ(m->lbl_db[c]->text(), "-14.0");
    }
    EXPECT_FALSE(over_aan());
}

TEST_F(Invoer, FullScaleLightsTheOverLampUntilReset)
{
    bron->sinus(1.0);
    ASSERT_TRUE(wacht_tot([&] { return over_aan(); }, 2));
    bron->sinus(0.0);
    draai(1.0);
    EXPECT_TRUE(over_aan());
    EXPECT_LT(lin2db(m->gedeeld->meting.kanalen[0].a.load()), -10.0); // the needle falls, the lamp stays
    m->reset_piek();
    draai(0.1);
    EXPECT_FALSE(over_aan());
}

TEST_F(Invoer, WatchdogReopensAFrozenServer)
{
    const std::string pid = server_pid(SERVER);
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(std::system(("kill -STOP " + pid).c_str()), 0);
    const double bevroren = monotoon();
    const bool gezien = wacht_tot([&] { return status() == "bron viel weg, opnieuw openen"; }, 3);
    const double na = monotoon() - bevroren;

    // While the server stays frozen, restarts keep at least 2.5 s apart.
    std::vector<double> herstarts{m->hervat_klok};
    wacht_tot(
        [&] {
            if (m->hervat_klok != herstarts.back()) herstarts.push_back(m->hervat_klok);
            return false;
        },
        4.0);
    std::system(("kill -CONT " + pid).c_str());

    ASSERT_TRUE(gezien);
    EXPECT_GE(na, 1.45);
    for (std::size_t i = 1; i < herstarts.size(); ++i)
        EXPECT_GE(herstarts[i] - herstarts[i - 1], 2.5);

    ASSERT_TRUE(wacht_tot([&] { return status() == "actief, 2 kanaal(en), 48000 Hz"; }, 5)) << status().toStdString();
    const double stempel = m->gedeeld->laatste_audio.load();
    draai(0.2);
    EXPECT_GT(m->gedeeld->laatste_audio.load(), stempel);
    // The new stream has new ports: measure again once they are fed.
    verbind_bron();
    bron->sinus(0.2);
    draai(1.0);
    EXPECT_NEAR(lin2db(m->gedeeld->meting.kanalen[0].a.load()), -13.98, 0.05);
}

TEST_F(Invoer, ToneOnTheMeterStopsTheWatchdog)
{
    m->gedeeld->toon_actief.store(true);
    const std::string pid = server_pid(SERVER);
    std::system(("kill -STOP " + pid).c_str());
    draai(2.5);
    const QString tijdens = status();
    std::system(("kill -CONT " + pid).c_str());
    EXPECT_EQ(tijdens, "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_FALSE(m->bezig);
}

// Delay from a step in the signal to the readout: report it, do not bound it.
TEST_F(Invoer, StepToReadoutDelay)
{
    std::vector<double> vertragingen;
    for (int i = 0; i < 10; ++i) {
        bron->sinus(0.0);
        draai(0.3);
        m->reset_piek();
        draai(0.05);
        bron->sinus(0.5);
        ASSERT_TRUE(wacht_tot([&] { return m->lbl_db[0]->text() != "<-60" && m->piek[0] > -10.0; }, 2));
        vertragingen.push_back(monotoon() - bron->sinus_sinds());
    }
    std::sort(vertragingen.begin(), vertragingen.end());
    std::printf("stap naar uitlezing: min %.1f ms, mediaan %.1f ms, max %.1f ms\n", vertragingen.front() * 1000,
                vertragingen[vertragingen.size() / 2] * 1000, vertragingen.back() * 1000);
}

} // namespace
