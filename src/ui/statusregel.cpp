#include "ui/statusregel.h"

#include <QPainter>

void Statusregel::zet_tekst(const QString& tekst)
{
    if (tekst == text()) return;
    setText(tekst);
    werk_tip_bij();
}

bool Statusregel::past() const { return fontMetrics().horizontalAdvance(text()) <= contentsRect().width(); }

void Statusregel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect vlak = contentsRect();
    p.drawText(vlak, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, vlak.width()));
}

void Statusregel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    werk_tip_bij();
}

void Statusregel::werk_tip_bij() { setToolTip(past() ? QString() : text()); }
