// The JACK server stopped while the meter measures its JACK host API entry,
// and started again under the same name: the entry goes from the list, the
// meter says so (and falls back, where this machine has another input), and
// once the server is back it returns to the entry and measures it, without a
// restart of the program.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "app/meetkern.h"
#include "audio/opname.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "steun/venster.h"

namespace {

const std::string SERVER = "korvel-jack-terug";
const QString SYSTEM = "system  [JACK Audio Connection Kit]";

bool in_lijst(const Meter& m, const QString& naam)
{
    const auto* lijst = kind<QComboBox>(&m, "ingang");
    for (int i = 0; i < lijst->count(); ++i)
        if (lijst->itemText(i).section(": ", 1) == naam) return true;
    return false;
}

// Plays a 0.2 sine into the meter's JACK ports and waits for the readouts.
bool leest_toon(Meter& m, JackKlant& bron)
{
    std::vector<std::string> in;
    if (!wacht_tot(
            [&] {
                in = bron.poorten("^PortAudio[^:]*:in_", JackPortIsInput);
                return in.size() == 2;
            },
            5))
        return false;
    for (const auto& p : in)
        if (!bron.verbind(bron.uit(), p)) return false;
    bron.sinus(0.2);
    kind<QPushButton>(&m, "reset")->click();
    return wacht_tot([&] { return tekst_van(&m, "piek_l") == "-14.0" && tekst_van(&m, "piek_r") == "-14.0"; }, 5);
}

TEST(JackTerug, TheEntryWorksAgainOnceItsServerIsBack)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto system = apparaat("system", "JACK");
    ASSERT_TRUE(system);

    Meter m(Schalen(), echte_keuzes(*system));
    auto status = [&] { return tekst_van(&m, "status"); };
    ASSERT_TRUE(wacht_tot([&] { return status() == "actief, 2 kanaal(en), 48000 Hz"; }, 5)) << status().toStdString();
    {
        JackKlant bron("korvel-bron-terug");
        ASSERT_TRUE(leest_toon(m, bron)) << tekst_van(&m, "piek_l").toStdString();
    }

    QStringList teksten;
    QObject::connect(&m.opname(), &Opname::status, [&](const QString& t) { teksten << t; });
    ASSERT_EQ(server("stop", SERVER), 0); // SIGTERM, as a desktop's session ends it
    ASSERT_TRUE(wacht_tot([&] { return !in_lijst(m, SYSTEM) && !m.opname().bezig(); }, 10)) << status().toStdString();
    const auto weg = teksten.filter("ingang weg: ");
    ASSERT_FALSE(weg.empty()) << teksten.join(" | ").toStdString();
    // With no other input on this machine: "…; geen ingang gevonden".
    EXPECT_TRUE(weg.front().startsWith("ingang weg: " + SYSTEM + "; ")) << weg.front().toStdString();
    // A run that measured an input never shows the demo picture for its
    // loss: no level at all, the readouts fall to the floor.
    EXPECT_FALSE(weg.front().contains("proefbeeld")) << weg.front().toStdString();
    EXPECT_FALSE(m.opname().demo());
    EXPECT_TRUE(wacht_tot(
        [&] { return tekst_van(&m, "piek_l") == "<-60" && tekst_van(&m, "piek_r") == "<-60"; }, 8))
        << tekst_van(&m, "piek_l").toStdString();
    EXPECT_EQ(m.kern().beeld().bron(), Bron::verloren);

    ASSERT_EQ(server("start", SERVER), 0);
    ASSERT_TRUE(wacht_tot([&] { return in_lijst(m, SYSTEM) && !m.opname().bezig(); }, 10)) << status().toStdString();
    EXPECT_EQ(kind<QComboBox>(&m, "ingang")->currentText().section(": ", 1), SYSTEM);
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    {
        JackKlant bron("korvel-bron-terug");
        EXPECT_TRUE(leest_toon(m, bron)) << tekst_van(&m, "piek_l").toStdString();
    }

    m.opname().sluit();
    server("stop", SERVER);
}

} // namespace
