// Knopstijl: the flat button look. The whole button is filled with its
// palette's Button colour and its text drawn in ButtonText, with no bevel in
// any state; while pressed it shows the fixed active colours instead. So a
// palette change alone recolours a button. A check button given this style
// keeps its own look but shows its text in the active colour while pressed.
#pragma once

#include <QColor>
#include <QProxyStyle>

class Knopstijl : public QProxyStyle {
public:
    inline static const QColor ACTIEF_ACHTER{"#2a2a2e"};
    inline static const QColor ACTIEF_TEKST{"#ffffff"};

    void drawControl(ControlElement element, const QStyleOption* optie, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* optie, QPainter* p,
                       const QWidget* w = nullptr) const override;
};
