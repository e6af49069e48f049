// The doors to PipeWire open at the rate its graph runs at (48000 Hz), so that
// it resamples nothing: ALSA's "pulse" and "pipewire" devices, which PortAudio
// lists at ALSA's default of 44100 Hz, and the PulseAudio host API's default
// source. Each measures the sine on the default input exactly.
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

TEST(ServerRatePipewire, DeurenOpenenOpDeRateVanDeGraaf)
{
    PipewireGeluid geluid(0.2);
    zet_standaard("source", "korvel-uit.monitor");
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    const auto pipewire = apparaat("pipewire", "ALSA");
    const auto standaard = apparaat("Default Source", "PulseAudio");
    ASSERT_TRUE(pulse && pipewire && standaard);
    EXPECT_EQ(Pa_GetDeviceInfo(*pulse)->defaultSampleRate, 44100.0);

    Meter m(Schalen(), echte_keuzes(*pulse));
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    auto* lijst = kind<QComboBox>(&m, "ingang");
    for (const int apparaat : {*pulse, *pipewire, *standaard}) {
        int plek = -1;
        for (const Ingang& i : m.opname().ingangen())
            if (i.index == apparaat) plek = lijst->findText(QString::fromStdString(ingang_tekst(i)));
        ASSERT_GE(plek, 0) << apparaat;
        lijst->setCurrentIndex(plek);
        emit lijst->activated(plek);
        ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
        EXPECT_EQ(tekst_van(&m, "status").toStdString(), "actief, 2 kanaal(en), 48000 Hz") << apparaat;
        kind<QPushButton>(&m, "reset")->click();
        EXPECT_TRUE(
            wacht_tot([&] { return tekst_van(&m, "piek_l") == "-14.0" && tekst_van(&m, "piek_r") == "-14.0"; }, 5))
            << apparaat << " " << tekst_van(&m, "piek_l").toStdString();
    }
    m.opname().sluit();
}

} // namespace
