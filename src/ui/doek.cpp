#include "ui/doek.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "ui/thema.h"

namespace {

int pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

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

int Doek::voeg_toe(Item item)
{
    items.push_back(std::move(item));
    // Items are made by a whole layout at once; one full repaint is cheaper
    // than a region of hundreds of small rectangles.
    weg.ververs(rect());
    return static_cast<int>(items.size()) - 1;
}

int Doek::rechthoek(QPointF van, QPointF tot, QRgb kleur)
{
    const int x0 = pixel(van.x());
    const int y0 = pixel(van.y());
    const int x1 = std::max(pixel(tot.x()), x0 + 1);
    const int y1 = std::max(pixel(tot.y()), y0 + 1);
    return voeg_toe({Soort::vlak, QRect(x0, y0, x1 - x0, y1 - y0), kleur, {}, {}});
}

int Doek::lijn(double x, double y0, double y1, QRgb kleur)
{
    const int boven = pixel(y0);
    return voeg_toe({Soort::lijn, QRect(pixel(x), boven, 1, std::max(pixel(y1) - boven, 1)), kleur, {}, {}});
}

int Doek::tekst(QPointF punt, Qt::Alignment anker, const QString& inhoud, const QFont& font, QRgb kleur)
{
    const QFontMetrics fm(font);
    const int b = fm.horizontalAdvance(inhoud);
    const int h = fm.height();
    double links = punt.x() - b / 2.0;
    if (anker & Qt::AlignLeft) links = punt.x();
    if (anker & Qt::AlignRight) links = punt.x() - b;
    const QRect vlak(pixel(links), pixel(punt.y() - h / 2.0), b, h);
    return voeg_toe({Soort::tekst, vlak, kleur, inhoud, font});
}

void Doek::kleur(int i, QRgb kleur)
{
    Item& it = items[static_cast<std::size_t>(i)];
    if (it.kleur == kleur) return;
    it.kleur = kleur;
    if (it.soort == Soort::tekst) {
        weg.ververs(it.vlak);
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

void Doek::teken(QPainter& p, const QRegion& regio) const
{
    for (const Item& it : items) {
        if (!regio.intersects(it.vlak)) continue;
        if (it.soort == Soort::tekst) {
            p.setFont(it.font);
            p.setPen(QColor::fromRgb(it.kleur));
            p.drawText(it.vlak, Qt::AlignCenter | Qt::TextDontClip, it.tekst);
        } else {
            p.fillRect(it.vlak, QColor::fromRgb(it.kleur));
        }
    }
}
