// Uitlezing: the label of a peak readout. Its text changes up to 50 times a
// second; it draws each character from a cache of prepared glyphs, so a new
// reading costs no text shaping. The font is monospaced, so characters stand
// on a fixed pitch, right-aligned and centred vertically like a QLabel's.
#pragma once

#include <QHash>
#include <QLabel>
#include <QStaticText>

class Uitlezing : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QHash<QChar, QStaticText> glyphs;
};
