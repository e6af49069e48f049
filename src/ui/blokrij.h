// A row of blocks across a canvas, between the bar margins, as the correlation
// and loudness bars lay it out: n blocks of equal pitch, each 2 pixels short of
// the next.
#pragma once

#include <QColor>
#include <functional>
#include <vector>

class Doek;

struct Blokrij {
    std::vector<int> blokken; // the blocks' canvas items, left to right
    double breedte = 0.0;     // the row's width
    double steek = 0.0;       // from one block's left edge to the next
};

// Clears the canvas and lays out the row, block i in kleur(i); no blocks on a
// canvas narrower than BALK_MIN_BREEDTE.
Blokrij leg_blokrij(Doek& doek, int n, const std::function<QRgb(int)>& kleur);
