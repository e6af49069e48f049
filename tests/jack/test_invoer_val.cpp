// The JACK server stopped while a tone is measured, on a server of this
// test's own: from the moment the capture is lost, readouts, bars and the
// correlation bar fall to where silence puts them. The test runs the display
// cycles with its own clock.
#include <QComboBox>
#include <QLabel>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "metering/decibel.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"
#include "ui/niveaubalken.h"

namespace {

const std::string SERVER = "korvel-invoer-val";

TEST(InvoerVal, NaHetVerliesVallenUitlezingenEnBalkenNaarDeVloer)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto system = apparaat("system", "JACK");
    ASSERT_TRUE(system);

    EigenMappen mappen;
    Testklok klok;
    Startkeuzes keuzes = echte_keuzes(*system);
    keuzes.klok = klok.functie();
    keuzes.cyclus = false;
    Meter m(Schalen(), keuzes);
    const Schaal schaal = ingebouwde("TV broadcast");
    auto tik = [&] {
        klok.nu += 20;
        m.tik();
    };
    // Real time for the audio, one display cycle per 20 ms of it.
    auto tik_tot = [&](auto klaar, double seconden) {
        return wacht_tot(
            [&] {
                tik();
                return klaar();
            },
            seconden);
    };
    auto lees = [&](const char* naam) { return tekst_van(&m, naam).toStdString(); };
    const std::string onder = "<" + std::to_string(static_cast<int>(schaal.db_min));
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    ASSERT_EQ(lees("status"), "actief, 2 kanaal(en), 48000 Hz");

    // Silence first: what the bars show without a signal.
    ASSERT_TRUE(tik_tot([&] { return lees("piek_l") == onder && std::abs(m.stand().korrelatie()) < 0.001; }, 5));
    const QImage stil_balken = kind<Niveaubalken>(&m, "niveaubalken")->grab().toImage();
    const QImage stil_korrelatie = kind<Korrelatiebalk>(&m, "korrelatiebalk")->grab().toImage();

    {
        JackKlant bron("korvel-bron-val");
        for (const auto& p : bron.poorten("^PortAudio:in_", JackPortIsInput))
            ASSERT_TRUE(bron.verbind(bron.uit(), p));
        bron.sinus(db2lin(-10.5));
        ASSERT_TRUE(tik_tot(
            [&] { return lees("piek_l") == "-10.5" && lees("piek_r") == "-10.5" && m.stand().korrelatie() > 0.9; }, 5))
            << lees("piek_l") << " " << m.stand().korrelatie();
        ASSERT_FALSE(m.opname().verloren());

        ASSERT_EQ(std::system(("kill -TERM " + server_pid(SERVER)).c_str()), 0);
        ASSERT_TRUE(tik_tot([&] { return m.opname().verloren(); }, 5));
    }

    // From the first cycle that knows the loss: the held peak's time, then the
    // fall from -10.5 dB to below the scale at the mode's rate.
    const int cycli = PIEKHOUD_MS / 20 + static_cast<int>(std::ceil((schaal.db_min + 10.5) / -TERUGVAL / CYCLUS_S)) + 1;
    for (int i = 0; i < cycli; ++i)
        tik();
    EXPECT_EQ(lees("piek_l"), onder);
    EXPECT_EQ(lees("piek_r"), onder);
    for (int c = 0; c < 2; ++c) {
        EXPECT_LT(m.stand().db()[c], schaal.db_min);
        EXPECT_LT(m.stand().piek()[c], schaal.db_min);
    }
    EXPECT_NEAR(m.stand().korrelatie(), 0.0, 0.01);

    // The bars and the correlation bar look as they did on silence, before the tone.
    EXPECT_EQ(kind<Niveaubalken>(&m, "niveaubalken")->grab().toImage(), stil_balken);
    EXPECT_EQ(kind<Korrelatiebalk>(&m, "korrelatiebalk")->grab().toImage(), stil_korrelatie);

    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    m.opname().sluit();
    server("stop", SERVER);
}

} // namespace
