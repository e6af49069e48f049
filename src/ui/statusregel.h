// Statusregel: the status line. Every failure of the program is reported
// here, so every text must be readable whole: the line wraps onto a second
// one (between words, and inside a long path where it must) and asks its
// layout for the height of two lines, so that it stands on a row of its own
// and keeps that room at any width. A text that would need more lines than
// that ends in "…", and then the whole text is the line's tooltip.
#pragma once

#include <QLabel>
#include <QStringList>

class Statusregel : public QLabel {
    Q_OBJECT

public:
    static constexpr int REGELS = 2; // the lines the status line has

    explicit Statusregel(QWidget* ouder = nullptr);

    void zet_tekst(const QString& tekst);

    // Whether the text is shown whole at the current width.
    bool past() const;

    // The lines shown at the current width.
    QStringList getoonde_regels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Ombreking {
        QStringList regels;
        bool heel = true; // false: the last line is cut short with "…"
    };
    Ombreking breek(int breedte) const;
    void werk_tip_bij();
};
