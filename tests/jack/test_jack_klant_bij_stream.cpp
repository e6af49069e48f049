// PortAudio's JACK host API is a client of the JACK server only while a stream
// of its own is open: a meter that measures another input adds no client (no
// node that the server wakes every period), and the JACK entries still open
// and measure.
#include <QComboBox>
#include <gtest/gtest.h>
#include <pa_jack.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "metering/decibel.h"
#include "steun/venster.h"

namespace {

TEST(JackKlantBijStream, AlleenTerwijlEenJackIngangOpenIs)
{
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto system = apparaat("system", "JACK");
    const auto alsa_jack = apparaat("jack", "ALSA");
    ASSERT_TRUE(system && alsa_jack);
    const char* pa_naam = nullptr;
    ASSERT_EQ(PaJack_GetClientName(&pa_naam), paNoError);
    ASSERT_STREQ(pa_naam, "PortAudio");

    JackKlant bron("korvel-bron");
    // The list is read and ALSA's "jack" device measures (through a client of
    // ALSA's jack plugin): PortAudio's JACK host API has none.
    EXPECT_FALSE(bron.kent_klant("PortAudio"));
    Meter m(Schalen(), echte_keuzes(*alsa_jack));
    auto status = [&] { return tekst_van(&m, "status").toStdString(); };
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    ASSERT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_FALSE(bron.kent_klant("PortAudio"));

    auto kies = [&](int index) {
        auto* lijst = kind<QComboBox>(&m, "ingang");
        int plek = -1;
        for (const Ingang& i : m.opname().ingangen())
            if (i.index == index) plek = lijst->findText(QString::fromStdString(ingang_tekst(i)));
        ASSERT_GE(plek, 0);
        lijst->setCurrentIndex(plek);
        emit lijst->activated(plek);
        ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig() && status() == "actief, 2 kanaal(en), 48000 Hz"; }, 5))
            << status();
    };

    // The JACK entry brings the client, which measures.
    kies(*system);
    EXPECT_TRUE(bron.kent_klant("PortAudio"));
    const auto poorten = bron.poorten("^PortAudio:in_", JackPortIsInput);
    ASSERT_EQ(poorten.size(), 2u);
    for (const auto& p : poorten)
        ASSERT_TRUE(bron.verbind(bron.uit(), p));
    bron.sinus(0.2);
    draai(1.0);
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR(lin2db(m.opname().meting().kanalen[c].a.load()), -13.98, 0.05);

    // Back on ALSA, the client leaves with its stream.
    kies(*alsa_jack);
    EXPECT_FALSE(bron.kent_klant("PortAudio"));

    // And a second JACK stream gets a client again.
    kies(*system);
    EXPECT_TRUE(bron.kent_klant("PortAudio"));
    m.opname().sluit();
    EXPECT_TRUE(wacht_tot([&] { return !bron.kent_klant("PortAudio"); }, 2));
}

} // namespace
