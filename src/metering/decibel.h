// Linear amplitude and dB. Amplitudes below 1e-07 count as 1e-07, so no
// level is below -140 dB.
#pragma once

#include <algorithm>
#include <cmath>

inline double lin2db(double v) { return 20.0 * std::log10(std::max(v, 1e-07)); }

inline double db2lin(double d) { return std::pow(10.0, d / 20.0); }
