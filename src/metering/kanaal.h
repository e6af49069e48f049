// One channel's needle and its ballistics.
#pragma once

#include <atomic>
#include <string_view>

enum class Modus { ppm, vu, peak };

// "vu" and "peak" name their modes; any other text is "ppm".
Modus modus_uit_tekst(std::string_view tekst);
const char* modus_tekst(Modus m);

inline constexpr double TAU_ATTACK = 0.0045;           // s, rise of "ppm"
inline constexpr double TERUGVAL = 13.333333333333334; // dB/s, fall of "ppm" and "peak"
inline constexpr double TAU_VU = 0.065;                // s, "vu" both ways
inline constexpr double VLOER = 1e-07;                 // the lowest needle value, -140 dB

class Kanaal {
public:
    // The needle, a linear amplitude. The capture callback writes it while the
    // display cycle reads it.
    std::atomic<double> a{VLOER};

    // Moves the needle by one update covering dt seconds.
    void werk_bij(double piek, double rms, double dt, Modus modus);
};
