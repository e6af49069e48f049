// The program's two typefaces, with fallbacks of the right kind on machines
// that lack the named fonts.
#pragma once

#include <QFont>

// Registers the stand-ins for "Segoe UI" and "Consolas" where those are
// missing: faces with nearly the same character widths (Liberation Sans has
// Arial's metrics, whose digits are within about 1 % of Segoe UI's), so the
// widths that the layout counts in characters still fit their texts. Then
// DejaVu, which is about 15 % wider. Safe to call more than once.
void registreer_vervangers();

// "Segoe UI", else its stand-ins, else the system's sans-serif face.
QFont segoe(int punten, bool vet = true);

// "Consolas", else its stand-ins, else the system's monospaced face, for the readouts.
QFont consolas(int punten);

// The toolkit's default font as it is on Windows: "Segoe UI" 9 point.
QFont standaard_letter();
