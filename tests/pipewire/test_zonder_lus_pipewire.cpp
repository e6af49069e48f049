// Without --loopback on PipeWire the meter measures the default input, not
// what plays on the default output.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

TEST(ZonderLusPipewire, MeasuresTheDefaultInput)
{
    PipewireGeluid geluid(0.2);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);

    Meter m(Schalen(), echte_keuzes(*pulse));
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    EXPECT_TRUE(tekst_van(&m, "status").endsWith(" Hz")) << tekst_van(&m, "status").toStdString();
    draai(1.5);
    EXPECT_EQ(tekst_van(&m, "piek_l"), "<-60");
    EXPECT_EQ(tekst_van(&m, "piek_r"), "<-60");

    // The sine was there all along: with the output's monitor as the default
    // input, the same entry measures it.
    zet_standaard("source", "korvel-uit.monitor");
    emit kind<QComboBox>(&m, "ingang")->activated(kind<QComboBox>(&m, "ingang")->currentIndex());
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    kind<QPushButton>(&m, "reset")->click();
    EXPECT_TRUE(wacht_tot([&] { return tekst_van(&m, "piek_l") == "-14.0" && tekst_van(&m, "piek_r") == "-14.0"; }, 5))
        << tekst_van(&m, "piek_l").toStdString();
    m.opname().sluit();
}

} // namespace
