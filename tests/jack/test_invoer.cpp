// Capture from the fixture's JACK server: opening, measuring a real signal, the
// over lamp and the watchdog.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <csignal>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "metering/decibel.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"
#include "ui/thema.h"

namespace {

const std::string SERVER = std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER") : "korvel-test";

class Invoer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }

    void SetUp() override
    {
        const auto system = apparaat("system", "JACK");
        ASSERT_TRUE(system);
        m = std::make_unique<Meter>(Schalen(), echte_keuzes(*system));
        ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 5));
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
        // A failed set-up leaves no meter.
        if (m) m->opname().sluit();
        m.reset();
    }

    QString status() const { return tekst_van(m.get(), "status"); }
    bool over_aan() const { return kind<QLabel>(m.get(), "ovr")->palette().color(QPalette::Window) == thema::AAN_ROOD; }

    std::unique_ptr<Meter> m;
    std::unique_ptr<JackKlant> bron;
};

TEST_F(Invoer, ListsTheServerAndOpensIt)
{
    const auto index = apparaat("system", "JACK");
    const QString tekst = QString("%1: system  [JACK Audio Connection Kit]").arg(*index);
    EXPECT_EQ(kind<QComboBox>(m.get(), "ingang")->currentText(), tekst);
    ASSERT_EQ(static_cast<int>(m->opname().ingangen().size()), kind<QComboBox>(m.get(), "ingang")->count());
    for (const Ingang& i : m->opname().ingangen())
        EXPECT_GT(Pa_GetDeviceInfo(i.index)->maxInputChannels, 0) << i.sleutel;
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_FALSE(m->opname().demo());
    EXPECT_NE(m->opname().stream(), nullptr);
}

TEST_F(Invoer, SineMovesTheNeedlesToItsPeak)
{
    bron->sinus(0.2);
    draai(1.0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(lin2db(m->opname().meting().kanalen[c].a.load()), -13.98, 0.05);
        EXPECT_EQ(tekst_van(m.get(), c == 0 ? "piek_l" : "piek_r"), "-14.0");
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
    EXPECT_LT(lin2db(m->opname().meting().kanalen[0].a.load()), -10.0); // the needle falls, the lamp stays
    kind<QPushButton>(m.get(), "reset")->click();
    draai(0.1);
    EXPECT_FALSE(over_aan());
}

TEST_F(Invoer, WatchdogReopensAFrozenServer)
{
    // Every restart of the watchdog, with its time.
    std::vector<double> herstarts;
    const auto verbinding = QObject::connect(&m->opname(), &Opname::status, [&](const QString& tekst) {
        if (tekst == "bron viel weg, opnieuw openen") herstarts.push_back(monotoon());
    });
    const std::string pid = server_pid(SERVER);
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(std::system(("kill -STOP " + pid).c_str()), 0);
    const double bevroren = monotoon();
    const bool gezien = wacht_tot([&] { return !herstarts.empty(); }, 3);
    const double na = monotoon() - bevroren;

    // While the server stays frozen, restarts keep at least 2.5 s apart.
    draai(4.0);
    QObject::disconnect(verbinding);
    std::system(("kill -CONT " + pid).c_str());

    ASSERT_TRUE(gezien);
    EXPECT_GE(na, 1.45);
    for (std::size_t i = 1; i < herstarts.size(); ++i)
        EXPECT_GE(herstarts[i] - herstarts[i - 1], 2.5);

    ASSERT_TRUE(wacht_tot([&] { return status() == "actief, 2 kanaal(en), 48000 Hz"; }, 5)) << status().toStdString();
    const double stempel = m->opname().laatste_blok();
    draai(0.2);
    EXPECT_GT(m->opname().laatste_blok(), stempel);
    // The new stream has new ports: measure again once they are fed.
    verbind_bron();
    bron->sinus(0.2);
    draai(1.0);
    EXPECT_NEAR(lin2db(m->opname().meting().kanalen[0].a.load()), -13.98, 0.05);
}

TEST_F(Invoer, ToneOnTheMeterStopsTheWatchdog)
{
    kind<QCheckBox>(m.get(), "toon")->click();
    const std::string pid = server_pid(SERVER);
    std::system(("kill -STOP " + pid).c_str());
    draai(2.5);
    const QString tijdens = status();
    std::system(("kill -CONT " + pid).c_str());
    EXPECT_EQ(tijdens, "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_FALSE(m->opname().bezig());
}

// Delay from a step in the signal to the readout: report it, do not bound it.
TEST_F(Invoer, StepToReadoutDelay)
{
    std::vector<double> vertragingen;
    for (int i = 0; i < 10; ++i) {
        bron->sinus(0.0);
        draai(0.3);
        kind<QPushButton>(m.get(), "reset")->click();
        draai(0.05);
        bron->sinus(0.5);
        ASSERT_TRUE(wacht_tot(
            [&] { return tekst_van(m.get(), 0 == 0 ? "piek_l" : "piek_r") != "<-60" && m->stand().piek()[0] > -10.0; },
            2));
        vertragingen.push_back(monotoon() - bron->sinus_sinds());
    }
    std::sort(vertragingen.begin(), vertragingen.end());
    std::printf("stap naar uitlezing: min %.1f ms, mediaan %.1f ms, max %.1f ms\n", vertragingen.front() * 1000,
                vertragingen[vertragingen.size() / 2] * 1000, vertragingen.back() * 1000);
}

} // namespace
