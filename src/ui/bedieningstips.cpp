#include "ui/bedieningstips.h"

#include <QWidget>

namespace {

struct Tip {
    const char* naam; // the control's object name
    const char* tekst;
};

constexpr Tip TIPS[] = {
    {"memo", "houdt de hoogste piek vast tot Reset"},
    {"plus20", "toont het niveau 20 dB hoger, voor zachte signalen"},
    {"reset", "wist de vastgehouden pieken en het oversturingslampje"},
    {"schaal", "de dB-schaal van de balken"},
    {"ingang", "de audio-ingang die gemeten wordt"},
    {"toon", "toont de referentietoon van 1 kHz op de meter in plaats van de ingang"},
    {"toon_uit", "speelt de referentietoon van 1 kHz op de uitgang"},
    {"ovr", "licht op wanneer een sample 0 dBFS bereikte, tot Reset"},
    {"stil", "licht op wanneer beide kanalen te lang onder de stiltedrempel bleven"},
    {"piek_l", "vastgehouden piek van links, in dB"},
    {"piek_r", "vastgehouden piek van rechts, in dB"},
    {"niveaubalken", "niveau van links (boven) en rechts (onder)"},
    {"korrelatiebalk", "fasecorrelatie: +1 gelijk, 0 los van elkaar, \u22121 in tegenfase"},
};

} // namespace

void geef_tips(QWidget* venster)
{
    for (const Tip& t : TIPS) {
        if (auto* w = venster->findChild<QWidget*>(QString::fromLatin1(t.naam)))
            w->setToolTip(QString::fromUtf8(t.tekst));
    }
}

QString toon_op_meter_tekst(const QString& niveau)
{
    return QStringLiteral("toon ") + niveau + QStringLiteral(" op de meter");
}

QString toon_naar_uitgang_tekst(const QString& niveau)
{
    return QStringLiteral("toon ") + niveau + QStringLiteral(" naar uitgang");
}
