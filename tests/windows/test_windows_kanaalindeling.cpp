// The channel layout of a WASAPI stream, from its endpoint's mix format: a
// speaker mask orders the channels; a mask of 0 (a microphone array, an
// interface's inputs) weighs every channel alike instead of guessing 5.1.
#include <gtest/gtest.h>

#include "audio/windows_kanaalindeling.h"

#include <ksmedia.h>

namespace {

WAVEFORMATEXTENSIBLE mixformaat(int kanalen, DWORD masker, WORD soort = WAVE_FORMAT_EXTENSIBLE)
{
    WAVEFORMATEXTENSIBLE vorm{};
    vorm.Format.wFormatTag = soort;
    vorm.Format.nChannels = static_cast<WORD>(kanalen);
    vorm.dwChannelMask = masker;
    return vorm;
}

TEST(WindowsKanaalindeling, MaskerOfGelijkGewicht)
{
    using enum Kanaalrol;
    const struct {
        WAVEFORMATEXTENSIBLE vorm;
        Kanaalindeling indeling;
    } gevallen[] = {
        // 5.1 by its mask: the LFE left out, the back pair (without side channels, the surrounds at 1.41).
        {mixformaat(6, KSAUDIO_SPEAKER_5POINT1), {voor, voor, voor, lfe, achter, achter}},
        // Four microphones: not L R Ls Rs.
        {mixformaat(4, 0), {voor, voor, voor, voor}},
        // Eight inputs: the fourth is no LFE.
        {mixformaat(8, 0), Kanaalindeling(8, voor)},
        // Stereo.
        {mixformaat(2, KSAUDIO_SPEAKER_STEREO), {voor, voor}},
        // No WAVEFORMATEXTENSIBLE: no mask to read.
        {mixformaat(2, 0, WAVE_FORMAT_PCM), {}},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(indeling_van_mixformaat(g.vorm), g.indeling)
            << g.vorm.Format.nChannels << " " << g.vorm.dwChannelMask;
}

} // namespace
