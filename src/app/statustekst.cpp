#include "app/statustekst.h"

void Statustekst::weiger(const QString& melding)
{
    weigeringen += (weigeringen.isEmpty() ? QString() : QStringLiteral("; ")) + melding;
}

QString Statustekst::tekst() const
{
    if (alarm_tekst) return *alarm_tekst;
    if (weigeringen.isEmpty()) return tekst_laatste;
    if (tekst_laatste.isEmpty()) return weigeringen;
    return tekst_laatste + QStringLiteral("; ") + weigeringen;
}
