#include "ui/knopstijl.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

void Knopstijl::drawControl(ControlElement element, const QStyleOption* optie, QPainter* p, const QWidget* w) const
{
    const bool ingedrukt = optie->state & State_Sunken;
    if (element == CE_PushButtonBevel) {
        p->fillRect(optie->rect, ingedrukt ? ACTIEF_ACHTER : optie->palette.color(QPalette::Button));
        return;
    }
    // The text of a pressed button or check button in the active colour.
    const bool knoptekst = element == CE_PushButtonLabel;
    if ((knoptekst || element == CE_CheckBoxLabel) && ingedrukt) {
        QStyleOptionButton actief = *qstyleoption_cast<const QStyleOptionButton*>(optie);
        actief.palette.setColor(knoptekst ? QPalette::ButtonText : QPalette::WindowText, ACTIEF_TEKST);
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
