// Schermweg: a widget's Scherm over its life. It starts with the toolkit's own
// painting; when the widget is shown it takes the first way of this display
// system that the widget can have, and, for a way that hangs on the window's
// surface, gives it up again when the widget is hidden. The widget calls it
// from its show and hide events.
#pragma once

#include "ui/scherm/scherm.h"

class Schermweg {
public:
    // vult: whether the widget has plain rectangles that a display server may
    // fill itself. Call from the widget's constructor.
    Schermweg(QWidget* w, Scherm::Tekenaar tekenaar, bool vult);
    ~Schermweg();
    Schermweg(const Schermweg&) = delete;
    Schermweg& operator=(const Schermweg&) = delete;

    void bij_tonen();
    void bij_verbergen();

    void vul(const QRect& vlak, QRgb kleur) { scherm->vul(vlak, kleur); }
    void ververs(const QRect& vlak) { scherm->ververs(vlak); }

    const Scherm& huidig() const { return *scherm; }

private:
    QWidget* w;
    Scherm::Tekenaar tekenaar;
    bool vult;
    bool eigen = false; // the way is not the toolkit's
    std::unique_ptr<Scherm> scherm;
};
