// Text of a loudness readout.
#pragma once

#include <optional>
#include <string>

// "%5.1f" of the value with a decimal point whatever the C locale (the program
// runs under locales with a decimal comma), and "  -" for no value.
std::string luid_tekst(std::optional<double> waarde);
