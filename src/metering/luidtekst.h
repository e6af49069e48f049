// Text of a loudness readout.
#pragma once

#include <optional>
#include <string>

// "%5.1f" of the value with a decimal point whatever the C locale (the program
// runs under locales with a decimal comma), and "  -" for no value.
std::string luid_tekst(std::optional<double> waarde);

inline constexpr double LUID_VLOER = -70.0; // LUFS: the absolute gate, below which no block counts

// The text of a momentary or short-term loudness: as luid_tekst, and at or
// below LUID_VLOER "<-70", as a level readout shows the bottom of its scale
// (silence reads -137.7 a second after it began, the filters' decay).
std::string luid_tekst_met_vloer(std::optional<double> lufs);
