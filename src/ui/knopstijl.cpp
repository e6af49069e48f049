#include "ui/knopstijl.h"

#include <QPainter>
#include <QStyleOptionButton>

void Knopstijl::drawControl(ControlElement element, const QStyleOption* optie, QPainter* p, const QWidget* w) const
{
    const bool ingedrukt = optie->state & State_Sunken;
    if (element == CE_PushButtonBevel) {
        p->fillRect(optie->rect, ingedrukt ? ACTIEF_ACHTER : optie->palette.color(QPalette::Button));
        return;
    }
    if (element == CE_PushButtonLabel && ingedrukt) {
        QStyleOptionButton actief = *qstyleoption_cast<const QStyleOptionButton*>(optie);
        actief.palette.setColor(QPalette::ButtonText, ACTIEF_TEKST);
        QProxyStyle::drawControl(element, &actief, p, w);
        return;
    }
    QProxyStyle::drawControl(element, optie, p, w);
}

// A flat button draws no focus frame either.
void Knopstijl::drawPrimitive(PrimitiveElement element, const QStyleOption* optie, QPainter* p, const QWidget* w) const
{
    if (element == PE_FrameFocusRect) return;
    QProxyStyle::drawPrimitive(element, optie, p, w);
}
