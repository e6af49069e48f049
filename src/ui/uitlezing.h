// Uitlezing: the label of a peak readout. Its text changes up to 50 times a
// second; it draws each character from a cache of prepared glyphs, so a new
// reading costs no text shaping. The font is monospaced, so characters stand
// on a fixed pitch, right-aligned and centred vertically like a QLabel's.
// Where the display system allows it (Wayland), the readout is shown on a
// surface of its own, so that a new reading does not repaint the window.
#pragma once

#include <QHash>
#include <QLabel>
#include <QStaticText>

#include "ui/scherm/schermweg.h"

class Uitlezing : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    ~Uitlezing() override;

    // Shows a new reading. Use this rather than QLabel::setText, which would
    // repaint through the window.
    void laat_zien(const QString& tekst);

    // Whether the readout is shown on a surface of its own.
    bool eigen_oppervlak() const { return weg.huidig().eigen_oppervlak(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void teken(QPainter& p);

    QHash<QChar, QStaticText> glyphs;
    Schermweg weg{this, [this](QPainter& p, const QRegion&) { teken(p); }, false};
};
