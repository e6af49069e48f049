#include "ui/uitlezing.h"

#include <QEvent>
#include <QPainter>

Uitlezing::~Uitlezing() = default;

void Uitlezing::laat_zien(const QString& tekst)
{
    setText(tekst);
    if (weg.huidig().eigen_oppervlak()) weg.ververs(rect());
}

void Uitlezing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    teken(p);
}

void Uitlezing::teken(QPainter& p)
{
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    const QString t = text();
    const int pitch = fm.horizontalAdvance(QLatin1Char('0'));
    const QRect vlak = contentsRect();
    int x = vlak.right() + 1 - pitch * static_cast<int>(t.size());
    const int y = vlak.top() + (vlak.height() - fm.height()) / 2;
    for (QChar c : t) {
        auto it = glyphs.find(c);
        if (it == glyphs.end()) {
            QStaticText g{QString(c)};
            g.setTextFormat(Qt::PlainText);
            g.prepare(QTransform(), font());
            it = glyphs.insert(c, g);
        }
        p.drawStaticText(x, y, *it);
        x += pitch;
    }
}

void Uitlezing::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) glyphs.clear();
    if (weg.huidig().eigen_oppervlak() && (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange))
        weg.ververs(rect());
    QLabel::changeEvent(e);
}

void Uitlezing::showEvent(QShowEvent* e)
{
    QLabel::showEvent(e);
    weg.bij_tonen();
}

void Uitlezing::hideEvent(QHideEvent* e)
{
    QLabel::hideEvent(e);
    weg.bij_verbergen();
}
