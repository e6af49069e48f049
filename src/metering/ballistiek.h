// The needle's ballistics: how a needle follows the level, step by step. A
// pure step on plain values; where a needle passes between threads, Kanaal
// holds it.
#pragma once

#include "metering/modus.h"

inline constexpr double TAU_ATTACK = 0.0045;           // s, rise of "ppm"
inline constexpr double TERUGVAL = 13.333333333333334; // dB/s, fall of "ppm" and "peak"
inline constexpr double TAU_VU = 0.065;                // s, "vu" both ways
inline constexpr double VLOER = 1e-07;                 // the lowest needle value, -140 dB

// The needle naald (a linear amplitude) after one update covering dt seconds
// with the block's peak and RMS.
double ballistiek_stap(double naald, double piek, double rms, double dt, Modus modus);
