#include "ui/statusregel.h"

#include <QPainter>
#include <QTextLayout>

Statusregel::Statusregel(QWidget* ouder) : QLabel(ouder) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

void Statusregel::zet_tekst(const QString& tekst)
{
    if (tekst == text()) return;
    setText(tekst);
    werk_tip_bij();
    update();
}

Statusregel::Ombreking Statusregel::breek(int breedte) const
{
    Ombreking o;
    const QString tekst = text();
    if (tekst.isEmpty() || breedte <= 0) {
        o.heel = tekst.isEmpty();
        return o;
    }
    // The layout measures on this widget, as the painter draws on it.
    QTextLayout opmaak(tekst, font(), this);
    QTextOption optie;
    optie.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opmaak.setTextOption(optie);
    opmaak.beginLayout();
    for (QTextLine regel = opmaak.createLine(); regel.isValid(); regel = opmaak.createLine()) {
        regel.setLineWidth(breedte);
        if (o.regels.size() == REGELS - 1) {
            // The last line takes the rest, cut short where it does not fit.
            const QString rest = tekst.mid(regel.textStart());
            const QFontMetrics fm(font(), this);
            o.heel = fm.horizontalAdvance(rest) <= breedte;
            o.regels << (o.heel ? rest : fm.elidedText(rest, Qt::ElideRight, breedte));
            break;
        }
        o.regels << tekst.mid(regel.textStart(), regel.textLength()).trimmed();
    }
    opmaak.endLayout();
    return o;
}

bool Statusregel::past() const { return breek(contentsRect().width()).heel; }

QStringList Statusregel::getoonde_regels() const { return breek(contentsRect().width()).regels; }

QSize Statusregel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().averageCharWidth() * 40 + m.left() + m.right(),
            fontMetrics().lineSpacing() * REGELS + m.top() + m.bottom()};
}

QSize Statusregel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void Statusregel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect vlak = contentsRect();
    const QFontMetrics fm(font(), this);
    const QStringList regels = breek(vlak.width()).regels;
    // The lines as a block, placed in the line's height as its alignment says.
    const int h = fm.lineSpacing() * static_cast<int>(regels.size());
    int y = vlak.top();
    if (alignment() & Qt::AlignVCenter) y += (vlak.height() - h) / 2;
    if (alignment() & Qt::AlignBottom) y += vlak.height() - h;
    for (const QString& regel : regels) {
        p.drawText(QRect(vlak.left(), y, vlak.width(), fm.lineSpacing()),
                   static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, regel);
        y += fm.lineSpacing();
    }
}

void Statusregel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    werk_tip_bij();
}

void Statusregel::werk_tip_bij() { setToolTip(past() ? QString() : text()); }
