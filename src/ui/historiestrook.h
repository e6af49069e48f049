// Historiestrook: the loudness history as a strip. Short-term loudness as a
// trace, momentary loudness as a dimmer trace beneath it, the target as a
// line in its tolerance band, and the integrated loudness as a line across;
// the newest second at the right. The picture is kept in a pixmap that
// scrolls once a second, when only the columns that came due are drawn; the
// 20 ms cycle in between costs a comparison. A change of span, size or
// target draws it all anew. Over the picture stands what does not scroll: a
// LUFS axis at the left, time marks back from the newest second, and a legend
// at the top right.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "metering/doel.h"
#include "metering/historie.h"

inline constexpr int HISTORIE_HOOGTE = 73;      // 2 rows a LU, whole and half LU on a row of their own
inline constexpr double HISTORIE_ONDER = -41.0; // LUFS at the bottom edge, as the bar
inline constexpr double HISTORIE_BOVEN = -5.0;  // and at the top edge

// A time mark: x in a strip `breedte` pixels wide that spans `spanne_s`
// seconds, and its label ("\u22122 min"); the marks go back from the newest
// second at the right edge, a few across the width.
struct Tijdmerk {
    int x;
    QString tekst;
};
std::vector<Tijdmerk> tijdmerken(int breedte, int spanne_s);

// The loudnesses the axis labels, every 6 LU as the bar's ticks; one within
// 3 LU of the target gives way to the target's line.
std::vector<double> as_waarden(double doel_lufs);

class Historiestrook : public QWidget {
    Q_OBJECT

public:
    Historiestrook(const Historie& historie, QWidget* ouder = nullptr);

    // How many seconds the strip's width shows.
    void zet_spanne(int seconden);
    int spanne() const { return spanne_s; }
    void zet_doel(const Doel& doel);
    // The integrated loudness; none hides its line.
    void zet_geintegreerd(std::optional<double> lufs);

    // Once per display cycle: scrolls when a second has passed.
    void werk_bij();
    // Draws everything anew (after the history was cleared).
    void teken_opnieuw();

    // The row of a loudness in the strip, 0 at the top.
    int rij_van(double lufs) const;

    QSize sizeHint() const override { return {200, HISTORIE_HOOGTE}; }
    QSize minimumSizeHint() const override { return {0, HISTORIE_HOOGTE}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    double punten_per_kolom() const;
    std::uint64_t kolommen_tot(std::uint64_t punten) const;
    void teken_kolom(QPainter& p, int x, std::uint64_t kolom) const;
    void teken_opschriften(QPainter& p) const;

    const Historie& historie;
    int spanne_s = 600;
    Doel doel;
    std::optional<int> rij_i; // the integrated loudness's row
    QPixmap beeld;
    std::uint64_t kolommen = 0; // columns drawn, counted from the history's start
    std::uint64_t gezien = 0;   // the history's points at the last drawing
};
