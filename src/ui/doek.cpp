#include "ui/doek.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "ui/thema.h"

namespace {

int pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Whether a mapping puts whole widget pixels on whole device pixels.
bool heel(const QTransform& t)
{
    const auto geheel = [](double v) { return v == std::floor(v); };
    return geheel(t.m11()) && geheel(t.m22()) && geheel(t.dx()) && geheel(t.dy());
}

} // namespace

Doek::Doek(int hoogte_arg, QWidget* ouder)
    : QWidget(ouder), hoogte(hoogte_arg),
      weg(
          this, [this](QPainter& p, const QRegion& regio) { teken(p, regio); }, true)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, thema::ACHTER);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

Doek::~Doek() = default;

QSize Doek::sizeHint() const { return {0, hoogte}; }

void Doek::wis()
{
    items.clear();
    weg.ververs(rect());
}

QTransform Doek::verwachte_afbeelding() const
{
    // The window's backing store holds the whole window at its scale; a
    // canvas paints at its place in it.
    const QPoint plaats = mapTo(window(), QPoint(0, 0));
    const double dpr = devicePixelRatioF();
    return QTransform::fromTranslate(plaats.x(), plaats.y()) * QTransform::fromScale(dpr, dpr);
}

void Doek::schik(Item& it) const
{
    if (it.soort == Soort::tekst) {
        it.geschikt = it.plek;
        it.vlak = it.plek.toRect();
        return;
    }
    // The edges on device pixels, each rounded on its own as at 100 %: a row of
    // items at a whole device pitch keeps one width. Never narrower than one.
    const QRectF d = afbeelding.mapRect(it.plek);
    const double x0 = std::floor(d.left() + 0.5);
    const double y0 = std::floor(d.top() + 0.5);
    const double x1 = std::max(std::floor(d.right() + 0.5), x0 + 1);
    const double y1 = std::max(std::floor(d.bottom() + 0.5), y0 + 1);
    it.geschikt = afbeelding.inverted().mapRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    // The widget pixels it touches; a hair of rounding is no pixel.
    constexpr double HAAR = 1e-6;
    const int l = static_cast<int>(std::floor(it.geschikt.left() + HAAR));
    const int t = static_cast<int>(std::floor(it.geschikt.top() + HAAR));
    const int r = static_cast<int>(std::ceil(it.geschikt.right() - HAAR));
    const int o = static_cast<int>(std::ceil(it.geschikt.bottom() - HAAR));
    it.vlak = QRect(l, t, std::max(r - l, 1), std::max(o - t, 1));
}

QRect Doek::herkleurvlak(int i) const
{
    return items[static_cast<std::size_t>(i)].vlak.adjusted(-rand, -rand, rand, rand);
}

int Doek::voeg_toe(Item item)
{
    if (items.empty()) {
        afbeelding = verwachte_afbeelding();
        rand = heel(afbeelding) ? 0 : 1;
    }
    schik(item);
    items.push_back(std::move(item));
    // Items are made by a whole layout at once; one full repaint is cheaper
    // than a region of hundreds of small rectangles.
    weg.ververs(rect());
    return static_cast<int>(items.size()) - 1;
}

int Doek::rechthoek(QPointF van, QPointF tot, QRgb kleur)
{
    return voeg_toe({Soort::vlak, {}, kleur, {}, {}, QRectF(van, tot), {}});
}

int Doek::lijn(double x, double y0, double y1, QRgb kleur)
{
    const int boven = pixel(y0);
    const QRectF plek(pixel(x), boven, 1, std::max(pixel(y1) - boven, 1));
    return voeg_toe({Soort::lijn, {}, kleur, {}, {}, plek, {}});
}

int Doek::tekst(QPointF punt, Qt::Alignment anker, const QString& inhoud, const QFont& font, QRgb kleur)
{
    const QFontMetrics fm(font);
    const int b = fm.horizontalAdvance(inhoud);
    const int h = fm.height();
    double links = punt.x() - b / 2.0;
    if (anker & Qt::AlignLeft) links = punt.x();
    if (anker & Qt::AlignRight) links = punt.x() - b;
    const QRectF plek(pixel(links), pixel(punt.y() - h / 2.0), b, h);
    return voeg_toe({Soort::tekst, {}, kleur, inhoud, font, plek, {}});
}

void Doek::kleur(int i, QRgb kleur)
{
    Item& it = items[static_cast<std::size_t>(i)];
    if (it.kleur == kleur) return;
    it.kleur = kleur;
    if (it.soort == Soort::tekst || rand) {
        weg.ververs(herkleurvlak(i));
    } else {
        weg.vul(it.vlak, kleur);
    }
}

void Doek::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    weg.bij_tonen();
}

void Doek::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    weg.bij_verbergen();
}

void Doek::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    emit nieuwe_maat();
}

void Doek::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    teken(p, e->region());
}

void Doek::teken(QPainter& p, const QRegion& regio)
{
    // The painter knows where the canvas lands on the device; the items are
    // snapped anew when that moved (the canvas moved in its window, or went
    // to a screen of another scale).
    if (p.deviceTransform() != afbeelding) {
        afbeelding = p.deviceTransform();
        rand = heel(afbeelding) ? 0 : 1;
        for (Item& it : items)
            schik(it);
    }
    // The device pixels of the region reach a part of a widget pixel past it.
    for (const Item& it : items) {
        if (!regio.intersects(it.vlak.adjusted(-rand, -rand, rand, rand))) continue;
        if (it.soort == Soort::tekst) {
            p.setFont(it.font);
            p.setPen(QColor::fromRgb(it.kleur));
            p.drawText(it.vlak, Qt::AlignCenter | Qt::TextDontClip, it.tekst);
        } else {
            p.fillRect(it.geschikt, QColor::fromRgb(it.kleur));
        }
    }
}
