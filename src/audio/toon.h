// The reference tone: its level text and the samples of the tone output.
#pragma once

#include <string>

// The tone level as the check buttons show it: "%g" and " dB"; both zeros
// read "0 dB".
std::string toon_tekst(double db);

// Fills a block of frames interleaved two-channel samples with a sine of
// TOON_HZ and peak amp, starting at frame fase of the running second of sr
// frames; both channels get the same samples. Returns the counter for the
// next block, (fase + frames) mod sr. Runs on the output thread: no
// allocation, no lock.
long vul_toon(float* blok, unsigned long frames, long fase, int sr, double amp);
