// The loudness report as a picture: a title, the history of the run (or of
// its last hour) with the target's band and line and the integrated loudness,
// the figures, and the verdict in words, on a white page that prints.
#pragma once

#include <QImage>

#include "metering/historie.h"
#include "metering/rapport.h"

inline constexpr int RAPPORT_B = 1400;
inline constexpr int RAPPORT_H = 700; // the least height; a long column of figures makes the page taller

// The time axis is marked in round steps of the wall clock (local time) for a
// live run, of programme time for a file (gegevens.programmatijd).
QImage teken_rapport(const Historie& historie, const Rapportgegevens& gegevens);

// Where the graph lies on the page, and the row of a loudness in it.
QRect rapport_grafiek();
int rapport_rij(double lufs);

// The verdict's box.
QRect rapport_oordeel();
