// Doek: a small drawing canvas. A layout creates filled rectangles, lines and
// text items; afterwards they are only recoloured, and each recolour repaints
// just that item's rectangle.
#pragma once

#include <QWidget>

class Doek : public QWidget {
    Q_OBJECT

public:
    explicit Doek(QWidget* ouder = nullptr);

signals:
    void nieuwe_maat();  // every resize, the first one included
};
