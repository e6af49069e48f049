// No devices at all (no JACK server reachable, no sound card) and no audio
// layer: the demo picture and the texts that say so.
#include <QComboBox>
#include <QLabel>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/audiolaag.h"
#include "jack_wacht.h"
#include "meter.h"

namespace {

TEST(InvoerLeeg, NoDeviceGivesTheDemoPicture)
{
    setenv("JACK_DEFAULT_SERVER", "korvel-invoer-niemand", 1);
    ASSERT_TRUE(start_audiolaag());
    Meter m(std::nullopt, "ppm", false, std::nullopt, true);
    EXPECT_TRUE(m.apparaten.empty());
    ASSERT_EQ(m.keuze->count(), 1);
    EXPECT_EQ(m.keuze->currentText(), "geen ingang gevonden");
    EXPECT_EQ(m.status->text(), "geen ingang gevonden, proefbeeld");
    EXPECT_TRUE(m.gedeeld->demo.load());
    m.reset_piek();
    m.start_stream();
    draai(0.3);
    EXPECT_FALSE(m.bezig);
    EXPECT_EQ(m.status->text(), "geen ingang gevonden, proefbeeld");
    EXPECT_GT(lin2db(m.gedeeld->meting.kanalen[0].a.load()), -30.0); // the demo drive moves the needles
}

TEST(InvoerLeeg, NoAudioLayer)
{
    Meter m(3, "ppm", false, std::nullopt, false);
    ASSERT_EQ(m.keuze->count(), 1);
    EXPECT_EQ(m.keuze->currentText(), "geen audio, proefbeeld");
    EXPECT_EQ(m.status->text(), "proefbeeld, geen audio");
    EXPECT_TRUE(m.gedeeld->demo.load());
    m.start_stream();
    draai(0.2);
    EXPECT_FALSE(m.bezig);
    EXPECT_EQ(m.status->text(), "proefbeeld, geen audio");
}

} // namespace
