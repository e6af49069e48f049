#include "app/logboek.h"

#include <QDateTime>

#include "bestand/padtekst.h"

namespace {

int verschuiving(std::int64_t utc_seconden) { return QDateTime::fromSecsSinceEpoch(utc_seconden).offsetFromUtc(); }

QString padtekst(const std::filesystem::path& pad) { return QString::fromStdString(pad_tekst(pad)); }

} // namespace

Logboek::Logboek(std::filesystem::path pad) : bestand(std::move(pad)), verzamelaar(wandklok_tijd(verschuiving)) {}

std::optional<QString> Logboek::stap(std::int64_t wand, const Cyclusmeting& meting)
{
    if (auto regel = verzamelaar.stap(wand, meting)) return schrijf(*regel);
    return std::nullopt;
}

void Logboek::sluit()
{
    if (auto regel = verzamelaar.sluit()) schrijf(*regel);
}

std::optional<QString> Logboek::schrijf(std::string regel)
{
    wachtend.push_back(std::move(regel));
    // Everything waiting goes in one write, so it lands whole and in order.
    std::string alles;
    for (const std::string& r : wachtend)
        alles += r;
    const auto fout = bestand.schrijf(log_kop(), alles);
    if (!fout) wachtend.clear();
    for (; wachtend.size() > LOG_WACHT_MAX; ++verloren)
        wachtend.pop_front();
    if (fout.has_value() == mislukt) return std::nullopt;
    mislukt = fout.has_value();
    if (fout)
        return QStringLiteral("log niet te schrijven (%1): %2").arg(QString::fromStdString(*fout), padtekst(pad()));
    QString tekst = QStringLiteral("log wordt weer geschreven: %1").arg(padtekst(pad()));
    if (verloren > 0) tekst += QStringLiteral(" (%1 regels verloren)").arg(verloren);
    verloren = 0;
    return tekst;
}
