#include "app/logboek.h"

#include <QDateTime>
#include <chrono>
#include <thread>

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

std::optional<QString> Logboek::sluit(const std::function<void()>& pauze)
{
    if (auto regel = verzamelaar.sluit()) wachtend.push_back(std::move(*regel));
    for (; wachtend.size() > LOG_WACHT_MAX; ++verloren)
        wachtend.pop_front();
    if (wachtend.empty()) return std::nullopt;
    auto fout = schrijf_wachtend();
    if (fout) {
        pauze();
        fout = schrijf_wachtend();
    }
    if (fout) {
        const std::uint64_t weg = wachtend.size() + verloren;
        wachtend.clear();
        verloren = 0;
        return QStringLiteral("log niet te schrijven bij het sluiten (%1): %2 regels verloren: %3")
            .arg(QString::fromStdString(*fout))
            .arg(weg)
            .arg(padtekst(pad()));
    }
    if (verloren == 0) return std::nullopt;
    const QString tekst =
        QStringLiteral("log wordt weer geschreven: %1 (%2 regels verloren)").arg(padtekst(pad())).arg(verloren);
    verloren = 0;
    return tekst;
}

void Logboek::kort_wachten() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

std::optional<std::string> Logboek::schrijf_wachtend()
{
    // Everything waiting goes in one write, so it lands whole and in order.
    std::string alles;
    for (const std::string& r : wachtend)
        alles += r;
    auto fout = bestand.schrijf(log_kop(), alles);
    if (!fout) wachtend.clear();
    return fout;
}

std::optional<QString> Logboek::schrijf(std::string regel)
{
    wachtend.push_back(std::move(regel));
    const auto fout = schrijf_wachtend();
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
