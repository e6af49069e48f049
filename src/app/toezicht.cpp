#include "app/toezicht.h"

#include "metering/getal.h"

Toezicht::Toezicht(std::optional<int> stilte, double drempel_dbfs, std::optional<std::filesystem::path> log,
                   std::optional<int> luidheid)
    : drempel(drempel_dbfs)
{
    if (stilte) wacht.emplace(*stilte, drempel_dbfs);
    if (luidheid) luidwacht.emplace(*luidheid);
    if (log) logboek = std::make_unique<Logboek>(*log);
}

std::optional<QString> Toezicht::stap(const Toezichtstap& s)
{
    if (wacht) {
        wacht->stap(s.nu, s.piek, s.verloren);
        // Only silence counts here: a lost input is not silence.
        const bool aan = wacht->alarm().has_value() && !wacht->weg();
        if (aan && !was_aan) ++aantal_alarmen;
        was_aan = aan;
    }
    if (luidwacht && s.doel) {
        Luidheidsstap l;
        l.nu = s.nu;
        l.kort = s.luid ? s.luid->kort : std::nullopt;
        // Judged on M (400 ms) rather than on a cycle's peaks, which come in
        // bursts as the blocks do: one empty cycle is no silence.
        const auto m = s.luid ? s.luid->momentaan : std::nullopt;
        l.stil = !m || *m < drempel;
        l.verloren = s.verloren || !s.piek;
        luidwacht->stap(l, *s.doel);
    }
    if (!logboek) return std::nullopt;
    Cyclusmeting c;
    c.piek = s.piek;
    c.luid = s.luid;
    if (wacht) c.stilte = wacht->alarm().has_value() && !wacht->weg();
    c.weg = s.verloren;
    if (luidwacht) c.luidheid = luidwacht->aan();
    c.ingang = s.ingang;
    return logboek->stap(s.wand, c);
}

void Toezicht::sluit()
{
    if (logboek) logboek->sluit();
}

QString alarmtekst(int seconden, bool weg) { return QString::fromStdString(stilte_tekst(seconden, weg)); }

QString luidheidsalarm_tekst(bool te_luid, std::optional<double> kort, const Doel& doel, int seconden)
{
    return QStringLiteral("luidheid te %1: S %2 LUFS, doel %3 \u00b1 %4 LU, %5 s lang")
        .arg(te_luid ? QStringLiteral("hoog") : QStringLiteral("laag"),
             kort ? QString::fromStdString(vast_getal(*kort, 1)) : QStringLiteral("-"),
             QString::fromStdString(doel_tekst(doel)), QString::fromStdString(vast_getal(doel.tolerantie, 1)))
        .arg(seconden);
}
