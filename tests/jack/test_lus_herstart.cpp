// --loopback on JACK across a restart of the server, on a server of this
// test's own: the follower joins the new server, and the meter measures the
// output again and says so.
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/terugluisteren.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "steun/venster.h"

namespace {

const std::string SERVER = "korvel-lus-herstart";
const QString UITGANG = "actief, 2 kanaal(en), 48000 Hz, meet de uitgang";

// Plays -6 dBFS into both playback ports, and waits until the follower feeds
// it to both capture ports of the meter's ALSA client.
void speel_naar_uitgang(JackKlant& bron)
{
    bron.sinus(0.5);
    for (const char* p : {"system:playback_1", "system:playback_2"})
        ASSERT_TRUE(bron.verbind(bron.uit(), p));
    // ALSA's jack plugin names its capture client "{program}.C.{pid}.{n}".
    const std::string meter = "\\.C\\." + std::to_string(getpid()) + "\\.[0-9]+:";
    ASSERT_TRUE(wacht_tot(
        [&] {
            const auto poorten = bron.poorten(meter, JackPortIsInput);
            if (poorten.size() != 2) return false;
            for (const auto& p : poorten)
                if (bron.verbindingen(p) != std::vector{bron.uit()}) return false;
            return true;
        },
        5))
        << "the meter's ports are not fed";
}

TEST(TerugluisterenHerstart, VolgerKomtTerugMetDeServer)
{
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_EQ(server("start", SERVER), 0);
    bereid_terugluisteren_voor();
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto alsa_jack = apparaat("jack", "ALSA");
    ASSERT_TRUE(alsa_jack);
    Meter m(Schalen(), echte_keuzes(*alsa_jack, true));
    auto status = [&] { return tekst_van(&m, "status"); };
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig() && status() == UITGANG; }, 5)) << status().toStdString();

    // The server stops and comes back under the same name while the window
    // waits; the clients of the old one are not touched again.
    ASSERT_EQ(server("stop", SERVER), 0);
    ASSERT_EQ(server("start", SERVER), 0);

    // The input opens again on the new server (the list read anew for the
    // server that went and came, or the watchdog, whichever is first), and
    // the follower comes back with it.
    bool hervat = false;
    QObject::connect(&m.opname(), &Opname::status, [&](const QString& tekst) {
        hervat = hervat || tekst == "ingangen opnieuw lezen" || tekst == "bron viel weg, opnieuw openen";
    });
    ASSERT_TRUE(wacht_tot([&] { return hervat && !m.opname().bezig(); }, 10)) << status().toStdString();
    EXPECT_EQ(status().toStdString(), UITGANG.toStdString());

    JackKlant bron("korvel-bron-herstart");
    speel_naar_uitgang(bron);
    kind<QPushButton>(&m, "reset")->click();
    draai(1.0);
    EXPECT_EQ(tekst_van(&m, "piek_l").toStdString(), " -6.0");
    EXPECT_EQ(tekst_van(&m, "piek_r").toStdString(), " -6.0");

    m.opname().sluit();
    server("stop", SERVER);
}

} // namespace
