// Niveaubalken: the level canvas with its two bars of narrow segments, the
// tick marks and the scale's labels between them. It lays itself out on every
// resize and on a new scale, and afterwards only recolours its segments.
#pragma once

#include <array>
#include <vector>

#include "scales/schaal.h"
#include "ui/doek.h"

class Niveaubalken : public Doek {
    Q_OBJECT

public:
    explicit Niveaubalken(const Schaal& schaal, QWidget* ouder = nullptr);

    // Shows the bars on another scale: laid out anew, all segments unlit.
    void zet_schaal(const Schaal& schaal);

    // The level and the held peak of each channel in dB, left (upper bar) first.
    void laat_zien(const std::array<double, 2>& db, const std::array<double, 2>& piek);

    int aantal() const { return segmenten_per_balk; }
    // Bar position of the centre of segment i.
    double seg_plaats(int i) const { return (i + 0.5) / segmenten_per_balk; }
    // The canvas item of segment i of bar r, and the colour it shows.
    int segment(int r, int i) const { return segmenten[r][static_cast<std::size_t>(i)]; }
    QRgb kleur_van(int r, int i) const { return item(segment(r, i)).kleur; }

private:
    void leg_uit();

    Schaal schaal;
    int segmenten_per_balk = 1; // 1 until the first layout
    std::array<std::vector<int>, 2> segmenten;
};
