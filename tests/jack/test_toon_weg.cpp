// The JACK server killed while the tone plays to the output, on a server of
// this test's own: the window unticks the tone and says why, and unticking
// and closing never hang.
#include <QCheckBox>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "jack_wacht.h"
#include "steun/venster.h"

namespace {

const std::string SERVER = "korvel-toon-weg";

TEST(ToonWeg, DodeServerHoudtHetVensterNietVast)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    ASSERT_NE(Pa_GetDefaultOutputDevice(), paNoDevice);

    auto m = std::make_unique<Meter>(Schalen(), echte_keuzes());
    auto* toon_uit = kind<QCheckBox>(m.get(), "toon_uit");
    toon_uit->click();
    ASSERT_TRUE(toon_uit->isChecked()) << tekst_van(m.get(), "status").toStdString();
    draai(0.5);

    // The tone on the meter too: the capture's watchdog rests, so its outcome
    // on the dead server does not replace the status text looked for here.
    kind<QCheckBox>(m.get(), "toon")->click();
    ASSERT_EQ(std::system(("kill -9 " + server_pid(SERVER)).c_str()), 0);
    // The display cycle notices that nothing plays any more: the box is unticked, and the status says why.
    ASSERT_TRUE(wacht_tot([&] { return !toon_uit->isChecked(); }, 5));
    EXPECT_EQ(tekst_van(m.get(), "status"), "uitgang viel weg, toon gestopt");

    toon_uit->click(); // no server: the tone fails to start, or plays nowhere
    draai(0.5);
    const double voor_uit = monotoon();
    if (toon_uit->isChecked()) toon_uit->click();
    const double uitzetten = monotoon() - voor_uit;
    EXPECT_FALSE(toon_uit->isChecked());

    toon_uit->click();
    const double voor_sluiten = monotoon();
    m->close();
    m.reset();
    const double sluiten = monotoon() - voor_sluiten;

    std::printf("uitzetten %.3f s, sluiten %.3f s\n", uitzetten, sluiten);
    // Before, both hung for about 22 s; the bound only tells "returns" from "hangs".
    EXPECT_LT(uitzetten, 1.5);
    EXPECT_LT(sluiten, 1.5);
    server("stop", SERVER);
}

} // namespace
