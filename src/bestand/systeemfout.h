// The system's error numbers (errno) in words for the user, in Dutch: the C
// library's own texts follow the machine's language, and a bare number says
// nothing.
#pragma once

#include <string>

// "bestaat niet", "geen toegang", "naam te lang", ...; a number without a
// text of its own as "systeemfout N", and 0 (no number left) as "reden onbekend".
std::string systeemfout_tekst(int fout);
