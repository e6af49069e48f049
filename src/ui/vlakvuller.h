// Vlakvuller: fills rectangles of a widget straight on the display server,
// past the toolkit's painting and its backing store. Where the display system
// allows it (X11), a level bar's segment costs the server one small fill
// request instead of a paint, a copy into the backing store and an image sent
// to the server. Elsewhere there is none, and the widget paints as usual.
#pragma once

#include <QColor>
#include <QRect>
#include <memory>

class QWidget;

class Vlakvuller {
public:
    virtual ~Vlakvuller() = default;
    // Fills vlak, in the widget's pixels, with kleur (opaque).
    virtual void vul(const QRect& vlak, QRgb kleur) = 0;
};

// Whether this display system has fillers at all; a widget that wants one
// must be a native window before it is first shown.
bool vlakvullers_mogelijk();

// A filler for the native window of w, once w has one; null where the window's
// pixels cannot be written this way (another display system, a scaled screen,
// a visual whose pixels are not plain 8-bit RGB).
std::unique_ptr<Vlakvuller> maak_vlakvuller(QWidget* w);
