// Doek: a small drawing canvas. A layout creates filled rectangles, vertical
// lines and text items; afterwards they are only recoloured, and a recolour
// that changes the colour reaches the screen as just that item's rectangle,
// by the way the display system allows (a Schermweg: on X11 the server fills
// a recoloured rectangle or line itself, on Wayland the canvas has a surface
// of its own). The canvas is a model of its items plus their painter.
// Coordinates are the widget's pixels. At a scale of the screen the edges of
// rectangles and lines are snapped to whole device pixels, so that an item
// always covers the same device pixels, and a recolour repaints at least all
// of them: what it leaves is what a full paint leaves.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <vector>

#include "ui/scherm/schermweg.h"

class Doek : public QWidget {
    Q_OBJECT

public:
    enum class Soort { vlak, lijn, tekst };

    struct Item {
        Soort soort;
        QRect vlak; // the pixels the item covers, whole widget pixels
        QRgb kleur;
        QString tekst;
        QFont font;
        QRectF plek;     // where the layout placed it, before snapping
        QRectF geschikt; // where it is painted: plek with its edges on device pixels
    };

    // hoogte: the height the canvas asks its layout for.
    explicit Doek(int hoogte, QWidget* ouder = nullptr);
    ~Doek() override;

    void wis();

    // A filled rectangle without outline from (van) to (tot); it covers the
    // pixels from van up to, not including, tot. Never narrower than 1 pixel.
    int rechthoek(QPointF van, QPointF tot, QRgb kleur);

    // A vertical line of 1 pixel at x, covering y0 up to, not including, y1.
    int lijn(double x, double y0, double y1, QRgb kleur);

    // Text whose anchor point is punt: the left edge (Qt::AlignLeft), right
    // edge (Qt::AlignRight) or middle (Qt::AlignHCenter) of the text stands at
    // punt's x; the text is centred vertically on punt's y.
    int tekst(QPointF punt, Qt::Alignment anker, const QString& tekst, const QFont& font, QRgb kleur);

    // Gives the item another colour. The display cycle recolours every item
    // 50 times a second, so an unchanged colour costs nothing: no repaint.
    void kleur(int item, QRgb kleur);

    const Item& item(int i) const { return items[static_cast<std::size_t>(i)]; }
    int aantal_items() const { return static_cast<int>(items.size()); }

    // The part of the canvas a recolour of item i repaints.
    QRect herkleurvlak(int i) const;

    QSize sizeHint() const override;

    // Whether recolours go straight to the display server.
    bool vult_direct() const { return weg.huidig().vult_zelf(); }

    // Whether the canvas is shown on a surface of its own.
    bool eigen_oppervlak() const { return weg.huidig().eigen_oppervlak(); }

signals:
    void nieuwe_maat(); // every resize, the first one included

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int voeg_toe(Item item);
    void teken(QPainter& p, const QRegion& regio);
    // Snaps the item's edges for the painter's mapping to device pixels.
    void schik(Item& item) const;
    // The mapping of a paint on the screen, before one was seen.
    QTransform verwachte_afbeelding() const;

    int hoogte;
    std::vector<Item> items;
    QTransform afbeelding; // widget to device pixels, as the items are snapped for
    int rand = 0;          // 1 where device pixels straddle widget pixels: recolours repaint a pixel more
    Schermweg weg;
};
