// Pure rules of the display cycle: peak hold, readout text, demo target.
#pragma once

#include <cstdint>
#include <string>

// Peak hold of one channel for one display cycle at time nu (ms on a
// monotonic clock) with the level in dB; piek_tijd is the time of the held
// value's last rise.
void houd_piek(double niveau, std::int64_t nu, bool memo, int houd_ms, double& piek, std::int64_t& piek_tijd);

// The readout of a held value: "%5.1f" above db_min, else "<" and db_min as a
// whole number.
std::string uitlezing(double w, double db_min);

// Whether a readout shows red: from rood_vanaf up.
inline bool uitlezing_rood(double w, double rood_vanaf) { return w >= rood_vanaf; }

// Target level in dB of the demo picture for channel c at time t.
double demo_doel(double t, int c);
