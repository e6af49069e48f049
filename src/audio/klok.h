// The monotonic clock in seconds shared by the capture callback's liveness
// stamp and the watchdog, so their readings can be compared.
#pragma once

#include <chrono>

inline double monotone_tijd()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds without a block before a stream counts as fallen silent: the
// capture's watchdog acts, and a tone counts as gone.
inline constexpr double STIL_NA = 1.5;
