#include "app/logboek.h"

#include <QDateTime>

namespace {

int verschuiving(std::int64_t utc_seconden) { return QDateTime::fromSecsSinceEpoch(utc_seconden).offsetFromUtc(); }

QString padtekst(const std::filesystem::path& pad) { return QString::fromStdU16String(pad.u16string()); }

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

std::optional<QString> Logboek::schrijf(const std::string& regel)
{
    const auto fout = bestand.schrijf(log_kop(), regel);
    if (fout.has_value() == mislukt) return std::nullopt;
    mislukt = fout.has_value();
    if (fout)
        return QStringLiteral("log niet te schrijven (%1): %2").arg(QString::fromStdString(*fout), padtekst(pad()));
    return QStringLiteral("log wordt weer geschreven: %1").arg(padtekst(pad()));
}
