// Standetiket: the meter's mode beside the peak readouts ("PPM", "VU" or
// "PIEK"), with "+20 dB" after it while the +20 dB gain is on, so that a
// reading never leaves in doubt how it was measured. It fits the readouts'
// column, 76 pixels wide, below the over lamp.
#pragma once

#include <QLabel>

#include "metering/modus.h"

class Standetiket : public QLabel {
    Q_OBJECT

public:
    static constexpr int BREEDTE = 76;
    static constexpr int HOOGTE = 16;

    explicit Standetiket(QWidget* ouder = nullptr);

    void zet(Modus modus, bool plus20);

    static QString tekst(Modus modus, bool plus20);
};
