// Korrelatiebalk: the correlation canvas, a bar of 61 blocks with a marker at
// the correlation and a dim fill from the centre to it, over the ticks -1, 0
// and +1. Laid out on every resize; afterwards only recoloured.
#pragma once

#include <QColor>
#include <optional>
#include <utility>
#include <vector>

#include "ui/doek.h"

inline constexpr int KORR_BLOKKEN = 61;

// Block that marks correlation korr on a bar of n blocks; an exact half goes
// to the even block.
int korr_marker(double korr, int n);

// Colour of block i of n with the marker on block m. Marker and fill colours
// follow the sign of korr itself.
QRgb korr_blok_kleur(int i, int n, int m, double korr);

class Korrelatiebalk : public Doek {
    Q_OBJECT

public:
    explicit Korrelatiebalk(QWidget* ouder = nullptr);

    // The correlation, -1 to +1.
    void laat_zien(double korr);

    // The canvas item of block i, and the colour it shows; none before the
    // first layout.
    int aantal_blokken() const { return static_cast<int>(blokken.size()); }
    int blok(int i) const { return blokken[static_cast<std::size_t>(i)]; }
    QRgb kleur_van(int i) const { return item(blok(i)).kleur; }

private:
    void leg_uit();

    std::vector<int> blokken;
    // The marker's block and the sign shown; none after a layout. The blocks
    // are recoloured only when one of them changes.
    std::optional<std::pair<int, bool>> getoond;
};
