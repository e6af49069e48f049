// Niveaubalken: the level canvas with its two bars of narrow segments, the
// tick marks and the scale's labels between them. It lays itself out on every
// resize and on a new scale, and afterwards only recolours its segments. While
// the demo picture moves them, each bar says so in its middle, where its
// segments leave room for the word.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "scales/schaal.h"
#include "ui/balken.h"
#include "ui/doek.h"

class Niveaubalken : public Doek {
    Q_OBJECT

public:
    explicit Niveaubalken(const Schaal& schaal, QWidget* ouder = nullptr);

    // Shows the bars on another scale: laid out anew, all segments unlit.
    void zet_schaal(const Schaal& schaal);
    // Whether the bars show the demo picture; a change lays them out anew.
    void zet_proefbeeld(bool aan);
    bool proefbeeld() const { return is_proefbeeld; }

    // The word on each bar while the demo picture moves it.
    static inline const QString PROEFBEELD_TEKST = QStringLiteral("PROEFBEELD");

    // The level and the held peak of each channel in dB, left (upper bar) first.
    void laat_zien(const std::array<double, 2>& db, const std::array<double, 2>& piek);

    int aantal() const { return segmenten_per_balk; }
    // Bar position of the centre of segment i.
    double seg_plaats(int i) const { return segment_midden(i, segmenten_per_balk); }
    // The canvas item of segment i of bar r (-1 where the demo picture's word
    // stands in its place), and the colour it shows.
    int segment(int r, int i) const { return segmenten[r][static_cast<std::size_t>(i)]; }
    QRgb kleur_van(int r, int i) const;

private:
    void leg_uit();
    // Recolours segments i up to, not including, tot of bar r.
    void kleur_van_tot(int r, int i, int tot, double p_nu, int k);

    // What a bar shows: its segments lit from the left and its peak segment
    // (-1 for none). Only a change of these recolours segments, and only
    // those between the old and the new state.
    struct Stand {
        int aan = 0;
        int piek = -1;
        bool operator==(const Stand&) const = default;
    };

    Schaal schaal;
    bool is_proefbeeld = false;
    int segmenten_per_balk = 1; // 1 until the first layout
    std::array<std::vector<int>, 2> segmenten;
    std::array<std::optional<Stand>, 2> getoond; // none after a layout: every segment is recoloured
};
