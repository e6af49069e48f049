// The JACK server killed while the meter captures from it, on a server of this
// test's own: the open fails in the program's own words, with no automatic
// retry, until the server is back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "metering/decibel.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"

namespace {

const std::string SERVER = "korvel-invoer-weg";

TEST(InvoerWeg, KilledServerFailsTrulyAndTheAlsaJackDeviceMeasuresAgain)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto system = apparaat("system", "JACK");
    const auto alsa_jack = apparaat("jack", "ALSA");
    ASSERT_TRUE(system && alsa_jack);

    Meter m(Schalen(), echte_keuzes(*system));
    auto status = [&] { return tekst_van(&m, "status"); };
    ASSERT_TRUE(wacht_tot([&] { return status() == "actief, 2 kanaal(en), 48000 Hz"; }, 5));

    bool hervat = false;
    QObject::connect(&m.opname(), &Opname::status,
                     [&](const QString& tekst) { hervat = hervat || tekst == "bron viel weg, opnieuw openen"; });
    ASSERT_EQ(std::system(("kill -9 " + server_pid(SERVER)).c_str()), 0);
    // The watchdog re-opens; the dead stream closes at once, so the re-open ends
    // instead of hanging (its "bron viel weg" text may last only a moment).
    ASSERT_TRUE(wacht_tot([&] { return hervat && !m.opname().bezig(); }, 5));
    EXPECT_TRUE(status().startsWith("ingang mislukt: ")) << status().toStdString();
    EXPECT_TRUE(status().contains("JACK-server viel weg")) << status().toStdString();
    EXPECT_EQ(m.opname().stream(), nullptr);
    EXPECT_FALSE(m.opname().demo());

    // No automatic retry after a failure.
    const QString mislukt = status();
    draai(3.0);
    EXPECT_EQ(status(), mislukt);
    EXPECT_FALSE(m.opname().bezig());

    // Server back: the list is read anew, and the meter returns to the entry
    // of --device. ALSA's jack device opens a client of its own and measures.
    ASSERT_EQ(server("start", SERVER), 0);
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig() && status() == "actief, 2 kanaal(en), 48000 Hz"; }, 10))
        << status().toStdString();
    JackKlant bron("korvel-bron-weg");
    const int positie = kind<QComboBox>(&m, "ingang")->findText(QString("%1: jack  [ALSA]").arg(*alsa_jack));
    ASSERT_GE(positie, 0);
    kind<QComboBox>(&m, "ingang")->setCurrentIndex(positie);
    kind<QPushButton>(&m, "reset")->click();
    emit kind<QComboBox>(&m, "ingang")->activated(kind<QComboBox>(&m, "ingang")->currentIndex());
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    std::vector<std::string> doelen;
    ASSERT_TRUE(wacht_tot(
        [&] {
            doelen.clear();
            for (const auto& p : bron.poorten(".*", JackPortIsInput))
                if (p.rfind("system:", 0) != 0 && p != bron.in()) doelen.push_back(p);
            return doelen.size() == 2;
        },
        2));
    for (const auto& p : doelen)
        ASSERT_TRUE(bron.verbind(bron.uit(), p));
    bron.sinus(0.2);
    ASSERT_TRUE(wacht_tot([&] { return tekst_van(&m, 0 == 0 ? "piek_l" : "piek_r") == "-14.0"; }, 3))
        << tekst_van(&m, 0 == 0 ? "piek_l" : "piek_r").toStdString();

    // The list was read anew when the server came back: the JACK host API
    // measures again.
    kind<QComboBox>(&m, "ingang")
        ->setCurrentIndex(
            kind<QComboBox>(&m, "ingang")->findText(QString("%1: system  [JACK Audio Connection Kit]").arg(*system)));
    emit kind<QComboBox>(&m, "ingang")->activated(kind<QComboBox>(&m, "ingang")->currentIndex());
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");

    m.opname().sluit();
    server("stop", SERVER);
}

} // namespace
