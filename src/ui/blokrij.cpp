#include "ui/blokrij.h"

#include "ui/balken.h"
#include "ui/doek.h"

Blokrij leg_blokrij(Doek& doek, int n, const std::function<QRgb(int)>& kleur)
{
    doek.wis();
    Blokrij rij;
    const int b = doek.width();
    if (b < BALK_MIN_BREEDTE) return rij;

    rij.breedte = b - 2 * BALK_MARGE;
    rij.steek = rij.breedte / n;
    for (int i = 0; i < n; ++i) {
        // Below 130 pixels the pitch is under 2 pixels; the canvas keeps each
        // block at least 1 pixel wide.
        const double x = BALK_MARGE + i * rij.steek;
        rij.blokken.push_back(doek.rechthoek({x, 4.0}, {x + rij.steek - 2, 18.0}, kleur(i)));
    }
    return rij;
}
