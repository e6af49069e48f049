// Analysis of one captured block: peak and RMS per channel, the over flag and
// the phase correlation. Runs on the audio thread: no locks, no allocation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>

#include "metering/kanaal.h"

inline constexpr double OVER_DREMPEL = 0.999; // a sample this high lights the over lamp
inline constexpr double TAU_KORR = 0.25;      // s, smoothing of the correlation
inline constexpr double KORR_DREMPEL = -60.0; // dB RMS each channel must exceed

// What the analysis leaves behind for the display cycle.
struct Meetwaarden {
    Kanaal kanalen[2];
    std::atomic<bool> over{false};
    std::atomic<double> korr{1.0};
    // Per channel, the highest sample magnitude since the display cycle last
    // took it (neem_piek): the silence watch and the log need the input's own
    // peaks, which the needles' ballistics smooth. Taking them is the
    // reader's half of the hand-off, so it is allowed where the readers hold
    // the values as const.
    mutable std::atomic<double> piek_sinds[2] = {0.0, 0.0};
    // Per channel, the blocks with a sample at the over threshold since the
    // start: the metrics endpoint counts overs with it.
    std::atomic<std::uint64_t> overs[2] = {0, 0};
};

// Display cycle: the highest sample magnitude of each channel since the last
// call, left first, and a fresh start for the next.
std::array<double, 2> neem_piek(const Meetwaarden& w);

// The sums of one block, gathered in a single pass.
struct Blokmaten {
    double piek[2] = {0.0, 0.0};
    double kwadraten[2] = {0.0, 0.0}; // sum of squares per channel
    double product = 0.0;             // sum of left * right
};

// blok holds frames x kolommen interleaved samples; a one-column block feeds
// both channels.
Blokmaten meet_blok(const float* blok, std::size_t frames, int kolommen);

// Correlation target of a block: +1 same, -1 inverted, 0 when either side is
// at or below the threshold.
double korrelatie_doel(const Blokmaten& m, std::size_t frames);

// Moves the needles, the over flag and the correlation by one block.
void analyseer_blok(Meetwaarden& w, const float* blok, std::size_t frames, int kolommen, double sr, Modus modus);
