// Statusregel: the status line. Every failure of the program is reported
// here, so a text that does not fit is never cut off silently: it ends in
// "…", and the whole text is the line's tooltip.
#pragma once

#include <QLabel>

class Statusregel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    void zet_tekst(const QString& tekst);

    // Whether the text is shown whole at the current width.
    bool past() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void werk_tip_bij();
};
