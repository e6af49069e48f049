#include "audio/openuitkomst.h"

#include "audio/terugluisteren.h"

QString opname_tekst(const Openuitkomst& u)
{
    switch (u.soort) {
    case Openuitkomst::Soort::actief: {
        QString tekst = QStringLiteral("actief, %1 kanaal(en), %2 Hz").arg(u.kanalen).arg(u.rate);
        if (u.meet_uitgang) tekst += QString::fromStdString(terugluister_tekst(*u.meet_uitgang));
        return tekst;
    }
    case Openuitkomst::Soort::server_weg:
        return QStringLiteral("ingang wacht: de geluidsserver draait niet");
    case Openuitkomst::Soort::jack_weg:
        return QStringLiteral("ingang mislukt: de JACK-server viel weg; deze ingang werkt weer zodra de server "
                              "terug is");
    case Openuitkomst::Soort::stroom_weg:
        return QStringLiteral("stroom weg: %1; nieuwe poging over %2 s")
            .arg(QString::fromStdString(u.oorzaak))
            .arg(static_cast<int>(u.opnieuw_over_s + 0.5));
    case Openuitkomst::Soort::mislukt:
        break;
    }
    return QStringLiteral("ingang mislukt: ") + QString::fromStdString(u.oorzaak);
}
