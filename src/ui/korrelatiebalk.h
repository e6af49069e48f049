// The correlation bar: 61 blocks with a marker at the correlation and a dim
// fill from the centre to it.
#pragma once

#include <QColor>

inline constexpr int KORR_BLOKKEN = 61;

// Block that marks correlation korr on a bar of n blocks; an exact half goes
// to the even block.
int korr_marker(double korr, int n);

// Colour of block i of n with the marker on block m. Marker and fill colours
// follow the sign of korr itself.
QRgb korr_blok_kleur(int i, int n, int m, double korr);
