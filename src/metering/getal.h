// Numbers as the program prints and reads them: always with a decimal point,
// whatever the user's locale. On Unix the toolkit switches the C library to
// the user's locale, after which printf and strtod would write and expect a
// decimal comma under a Dutch locale; these functions never consult it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// w with `decimalen` digits after the point, right-aligned in at least
// `breedte` characters, like printf's "%*.*f"; plus puts "+" before values
// that do not start with "-", like "%+.*f". Unlike printf, a value that
// rounds to zero is never negative: -0.04 with 1 decimal is "0.0".
std::string vast_getal(double w, int decimalen, int breedte = 0, bool plus = false);

// w in printf's "%g" form: six significant digits, trailing zeros dropped,
// exponent notation for very large or small values.
std::string kort_getal(double w);

// The finite decimal number that `tekst` holds entirely: an optional sign,
// digits with at most one point, an optional exponent, and nothing else but
// trailing blanks. Hexadecimal, leading blanks, "inf" and "nan" are refused.
std::optional<double> lees_getal(std::string_view tekst);

// The decimal whole number that `tekst` holds entirely (an optional "-", then
// digits; leading zeros do not make it octal), within int's range.
std::optional<int> lees_heel_getal(std::string_view tekst);
