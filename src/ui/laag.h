// Laag: a widget's pixels on a surface of its own, above the window's (a
// Wayland subsurface). A widget that changes every display cycle then costs
// the display server only the rectangles that changed: the window's own,
// large buffer is neither copied nor committed for it. The widget paints
// through its tekenaar; the toolkit no longer paints it while it has a layer.
// Where there is no such surface (X11, Windows, the offscreen platform), the
// widget paints as usual.
#pragma once

#include <QRegion>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

class Laag {
public:
    // Paints the widget's pixels within the region (widget coordinates) on
    // the painter, background included.
    using Tekenaar = std::function<void(QPainter&, const QRegion&)>;

    virtual ~Laag() = default;

    // The widget's pixels within vlak changed: they are painted and shown on
    // the next pass of the event loop, together with every other change made
    // before it.
    virtual void werk_bij(const QRect& vlak) = 0;
};

// Whether this display system has layers at all.
bool lagen_mogelijk();

// A layer for w, which must be shown; null where the window's pixels cannot be
// shown this way (another display system, a scaled screen).
std::unique_ptr<Laag> maak_laag(QWidget* w, Laag::Tekenaar tekenaar);

// For a widget's show and hide events: gives w a layer where it can have one,
// and then stops the toolkit's own painting of w; takes the layer away again
// when w is hidden, since the window's surface goes with the window.
void geef_laag(QWidget* w, std::unique_ptr<Laag>& laag, Laag::Tekenaar tekenaar);
void neem_laag(QWidget* w, std::unique_ptr<Laag>& laag);
