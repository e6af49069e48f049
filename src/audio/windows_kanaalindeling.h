// The layout of a WASAPI capture stream's channels, from the format of its
// endpoint's mix (WAVEFORMATEXTENSIBLE). Windows only.
#pragma once

#include <windows.h>

#include <mmreg.h>

#include "metering/kanaalindeling.h"

// The layout by the mix format's speaker mask. A mask of 0 names no speakers
// (a microphone array, the inputs of an interface): every channel then
// counts with weight 1.0, as none is a surround or LFE channel. Empty for a
// format that is not WAVE_FORMAT_EXTENSIBLE (one or two channels, in order).
Kanaalindeling indeling_van_mixformaat(const WAVEFORMATEXTENSIBLE& vorm);
