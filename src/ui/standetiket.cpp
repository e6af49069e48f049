#include "ui/standetiket.h"

#include "ui/bouwstenen.h"
#include "ui/lettertype.h"
#include "ui/thema.h"

Standetiket::Standetiket(QWidget* ouder) : QLabel(ouder)
{
    setObjectName("stand");
    kleur(this, thema::PANEEL, thema::KOP);
    setFont(segoe(7));
    setAlignment(Qt::AlignCenter);
    setFixedSize(BREEDTE, HOOGTE);
    setToolTip(QStringLiteral("weergave van de balken: PPM (DIN), VU of piek; +20 dB wanneer die aan staat"));
}

void Standetiket::zet(Modus modus, bool plus20) { setText(tekst(modus, plus20)); }

QString Standetiket::tekst(Modus modus, bool plus20)
{
    QString naam;
    switch (modus) {
    case Modus::ppm:
        naam = QStringLiteral("PPM");
        break;
    case Modus::vu:
        naam = QStringLiteral("VU");
        break;
    case Modus::peak:
        naam = QStringLiteral("PIEK");
        break;
    }
    return plus20 ? naam + QStringLiteral(" +20 dB") : naam;
}
