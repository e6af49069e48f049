// Without --loopback on PipeWire the meter measures the default input, not
// what plays on the default output.
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "audio/audiolaag.h"
#include "meter.h"
#include "steun/pipewire_geluid.h"
#include "steun/wacht.h"

namespace {

TEST(ZonderLusPipewire, MeasuresTheDefaultInput)
{
    PipewireGeluid geluid(0.2);
    ASSERT_TRUE(start_audiolaag());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);

    Meter m(*pulse, "ppm", false, std::nullopt, true);
    ASSERT_TRUE(wacht_tot([&] { return !m.bezig; }, 5));
    EXPECT_TRUE(m.status->text().endsWith(" Hz")) << m.status->text().toStdString();
    draai(1.5);
    EXPECT_EQ(m.lbl_db[0]->text(), "<-60");
    EXPECT_EQ(m.lbl_db[1]->text(), "<-60");

    // The sine was there all along: with the output's monitor as the default
    // input, the same entry measures it.
    pactl({"set-default-source", "korvel-uit.monitor"});
    m.start_stream();
    ASSERT_TRUE(wacht_tot([&] { return !m.bezig; }, 5));
    m.reset_piek();
    EXPECT_TRUE(wacht_tot([&] { return m.lbl_db[0]->text() == "-14.0" && m.lbl_db[1]->text() == "-14.0"; }, 5))
        << m.lbl_db[0]->text().toStdString();
    m.sluit_invoer();
}

} // namespace
