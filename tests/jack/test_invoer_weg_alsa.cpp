// The JACK server killed while the meter captures through ALSA's "jack"
// device, on a server of this test's own: the JACK host API is then lost as
// well, and choosing it says so in the program's own words, until a new
// server runs; then it measures again.
#include <QComboBox>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_wacht.h"
#include "steun/venster.h"

namespace {

const std::string SERVER = "korvel-alsa-weg";

TEST(InvoerWegAlsa, HetVerliesGeldtOokVoorDeJackIngang)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto system = apparaat("system", "JACK");
    const auto alsa_jack = apparaat("jack", "ALSA");
    ASSERT_TRUE(system && alsa_jack);

    Meter m(Schalen(), echte_keuzes(*alsa_jack));
    auto status = [&] { return tekst_van(&m, "status").toStdString(); };
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    ASSERT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");

    ASSERT_EQ(std::system(("kill -9 " + server_pid(SERVER)).c_str()), 0);
    ASSERT_TRUE(wacht_tot([&] { return m.opname().verloren(); }, 5));
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig() && status() != "bron viel weg, opnieuw openen"; }, 10))
        << status();

    auto* lijst = kind<QComboBox>(&m, "ingang");
    const int jack = lijst->findText(QString("%1: system  [JACK Audio Connection Kit]").arg(*system));
    ASSERT_GE(jack, 0);
    for (bool server_terug : {false, true}) {
        if (server_terug) {
            ASSERT_EQ(server("start", SERVER), 0);
        }
        lijst->setCurrentIndex(jack);
        emit lijst->activated(jack);
        if (!server_terug) {
            ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
            EXPECT_EQ(status(), "ingang mislukt: de JACK-server viel weg; deze ingang werkt weer zodra de server "
                                "terug is");
            EXPECT_EQ(m.opname().stream(), nullptr);
        } else {
            // The list is read anew for the server that came back, and the
            // JACK host API gets a client of its own on it.
            EXPECT_TRUE(
                wacht_tot([&] { return !m.opname().bezig() && status() == "actief, 2 kanaal(en), 48000 Hz"; }, 10))
                << status();
        }
    }

    m.opname().sluit();
    server("stop", SERVER);
}

} // namespace
