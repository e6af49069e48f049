// One channel's needle as it passes from the capture callback to the display
// cycle: the callback moves it by the ballistics while the cycle reads it.
#pragma once

#include <atomic>

#include "metering/ballistiek.h"

class Kanaal {
public:
    // The needle, a linear amplitude.
    std::atomic<double> a{VLOER};

    // Moves the needle by one update covering dt seconds.
    void werk_bij(double piek, double rms, double dt, Modus modus)
    {
        a.store(ballistiek_stap(a.load(std::memory_order_relaxed), piek, rms, dt, modus), std::memory_order_relaxed);
    }
};
