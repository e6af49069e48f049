// The program's two typefaces, with fallbacks of the right kind on machines
// that lack the named fonts.
#pragma once

#include <QFont>

// "Segoe UI", else the system's sans-serif face.
QFont segoe(int punten, bool vet = true);

// "Consolas", else the system's monospaced face, for the readouts.
QFont consolas(int punten);
