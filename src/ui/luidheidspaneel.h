// Luidheidspaneel: the loudness panel below the correlation panel. The
// caption "Luidheid", readouts of momentary, short-term and integrated
// loudness, loudness range and true peak, the "Wis" button and a bar of the
// short-term loudness. It shows what it is given and nothing else.
#pragma once

#include <QFrame>
#include <array>
#include <optional>
#include <string>

#include "metering/luidheid.h"

class QPushButton;
class QStyle;
class Luidheidsbalk;
class Uitlezing;

class Luidheidspaneel : public QFrame {
    Q_OBJECT

public:
    // knopstijl: the flat look of the window's buttons, for "Wis".
    Luidheidspaneel(QStyle* knopstijl, QWidget* ouder = nullptr);

    // Once per display cycle: the readings, or none (no input measured, or the
    // tone on the meter), which shows "  -" everywhere and an unlit bar. A
    // label is touched only when its text or colour changes.
    void laat_zien(const Luidheidwaarden* waarden);

signals:
    void wis(); // "Wis" pressed: restart the integration

private:
    struct Veld {
        Uitlezing* label = nullptr;
        std::string tekst = "  -";
        std::optional<bool> rood; // colour shown; none before the first cycle
    };
    void zet(Veld& veld, std::optional<double> waarde, bool lufs);

    std::array<Veld, 5> velden; // M, S, I, LRA, TP
    Luidheidsbalk* balk = nullptr;
};
