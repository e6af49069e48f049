// Capture devices of other shapes (1 and 8 capture channels), each on a server
// of this test's own, and a saved choice whose device index has changed.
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
#include "settings/instellingen.h"
#include "steun/bestand.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"

namespace {

// PortAudio sees only the server that runs when it is initialised.
void met_server(const std::string& naam, int kanalen)
{
    ASSERT_EQ(server("start", naam, kanalen), 0);
    setenv("JACK_DEFAULT_SERVER", naam.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
}

// PortAudio's JACK client must leave before its server does: terminating
// after the server has gone fails an assertion inside PortAudio.
void zonder_server(const std::string& naam)
{
    Pa_Terminate();
    server("stop", naam);
}

TEST(InvoerVorm, ChannelCountsFollowTheDevice)
{
    struct Geval {
        int server_kanalen;
        const char* uitkomst;
    };
    for (const Geval g : {Geval{1, "actief, 1 kanaal(en), 48000 Hz"}, Geval{8, "actief, 2 kanaal(en), 48000 Hz"}}) {
        const std::string naam = "korvel-invoer-" + std::to_string(g.server_kanalen);
        met_server(naam, g.server_kanalen);
        const auto system = apparaat("system", "JACK");
        ASSERT_TRUE(system);
        EXPECT_EQ(Pa_GetDeviceInfo(*system)->maxInputChannels, g.server_kanalen);
        {
            Meter m(Schalen(), echte_keuzes(*system));
            ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
            EXPECT_EQ(tekst_van(&m, "status"), g.uitkomst);
            if (g.server_kanalen == 1) {
                // One column feeds both needles alike.
                JackKlant bron("korvel-bron-vorm");
                ASSERT_TRUE(bron.verbind(bron.uit(), "PortAudio:in_0"));
                bron.sinus(0.5);
                draai(0.5);
                EXPECT_NEAR(lin2db(m.opname().meting().kanalen[0].a.load()), -6.02, 0.05);
                EXPECT_EQ(m.opname().meting().kanalen[0].a.load(), m.opname().meting().kanalen[1].a.load());
            }
            m.opname().sluit();
        }
        zonder_server(naam);
    }
}

TEST(InvoerVorm, SavedChoiceFindsItsDeviceUnderANewIndex)
{
    met_server("korvel-invoer-keuze", 2);
    const auto system = apparaat("system", "JACK");
    ASSERT_TRUE(system);
    schrijf_instellingenbestand(
        Json::object({{"ingang", std::to_string(*system + 7) + ": system  [JACK Audio Connection Kit]"}}).dump());
    Meter m(Schalen(), echte_keuzes());
    EXPECT_EQ(kind<QComboBox>(&m, "ingang")->currentText().toStdString(),
              std::to_string(*system) + ": system  [JACK Audio Connection Kit]");
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    EXPECT_EQ(tekst_van(&m, "status"), "actief, 2 kanaal(en), 48000 Hz");
    m.opname().sluit();
    zonder_server("korvel-invoer-keuze");
}

} // namespace
