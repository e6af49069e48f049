// Luidheidsbalk: the short-term loudness as a bar of blocks from -41 to -5
// LUFS, half a LU each, over ticks every 6 LU with the target marked (-23
// LUFS until another is given). Laid out on every resize and change of
// target; afterwards only recoloured.
#pragma once

#include <QColor>
#include <optional>
#include <vector>

#include "ui/doek.h"

inline constexpr double LUID_ONDER = -41.0; // LUFS at the bar's left end
inline constexpr double LUID_BOVEN = -5.0;  // and at its right end
inline constexpr double LUID_DOEL = -23.0;  // the target loudness at start
inline constexpr int LUID_BLOKKEN = 72;     // half a LU each

// Blocks lit for a reading: every block whose lower edge the reading exceeds.
int luid_blokken_aan(std::optional<double> lufs);

// Colour of block i with `aan` blocks lit; blocks more than 1 LU above the
// target are in the red zone, the readings that show red.
QRgb luid_blok_kleur(int i, int aan, double doel = LUID_DOEL);

class Luidheidsbalk : public Doek {
    Q_OBJECT

public:
    explicit Luidheidsbalk(QWidget* ouder = nullptr);

    // The short-term loudness; none leaves every block unlit.
    void laat_zien(std::optional<double> lufs);

    // The target loudness: its mark and the red zone above it.
    void zet_doel(double lufs);

    int aantal_blokken() const { return static_cast<int>(blokken.size()); }
    QRgb kleur_van(int i) const { return item(blokken[static_cast<std::size_t>(i)]).kleur; }

private:
    void leg_uit();

    std::vector<int> blokken;
    int aan = 0;                // blocks lit now
    std::optional<int> getoond; // blocks lit as shown; none after a layout
    double doel = LUID_DOEL;
};
