// The level bars' pure rules: segment colours and the scale marks between the
// two bars.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "scales/schaal.h"

inline constexpr int BALK_MIN_BREEDTE = 50; // below this canvas width nothing is drawn
inline constexpr int BALK_MARGE = 4;        // every bar's distance from the edges of its canvas

// Index of the segment that marks a held peak at bar position p on a bar of n
// segments: the one whose centre lies nearest, an exact half going to the even
// one. A peak at the right end marks the last segment.
int piek_segment(double p, int n);

// Bar position of the centre of segment i of n.
inline double segment_midden(int i, int n) { return (i + 0.5) / n; }

// Colour of segment i of n, with the level at position p_nu and the peak-hold
// segment k (-1 for none), red from rood_plaats on.
QRgb segment_kleur(int i, int n, double p_nu, int k, double rood_plaats);

// How many segments of n the level at position p_nu lights, from the left:
// exactly those that segment_kleur shows lit.
int segmenten_aan(double p_nu, int n);

// One tick mark, on scale s, for a canvas b pixels wide.
struct Streep {
    double db;
    double x;
    int lengte;
    QRgb kleur;
};

// The major ticks at the labels, then the minor ones halfway between them.
std::vector<Streep> strepen(const Schaal& s, int b);

// One label or the "dB" caption, on scale s.
struct Opschrift {
    QString tekst;
    double x;
    Qt::Alignment anker; // which edge of the text stands at x
    QRgb kleur;
};

// The labels in order, then the caption when the scale has one.
std::vector<Opschrift> opschriften(const Schaal& s, int b);
