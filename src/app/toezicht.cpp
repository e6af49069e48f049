#include "app/toezicht.h"

Toezicht::Toezicht(std::optional<int> stilte, double drempel, std::optional<std::filesystem::path> log)
{
    if (stilte) wacht.emplace(*stilte, drempel);
    if (log) logboek = std::make_unique<Logboek>(*log);
}

std::optional<QString> Toezicht::stap(const Toezichtstap& s)
{
    if (wacht) {
        wacht->stap(s.nu, s.piek, s.verloren);
        const bool aan = wacht->alarm().has_value();
        if (aan && !was_aan) ++aantal_alarmen;
        was_aan = aan;
    }
    if (!logboek) return std::nullopt;
    Cyclusmeting c;
    c.piek = s.piek;
    c.luid = s.luid;
    if (wacht) c.stilte = wacht->alarm().has_value();
    // The log marks a lost input in its input column, and its return by the
    // name again: the columns stay those of files written before.
    c.ingang = s.verloren ? "weg: " + s.ingang : s.ingang;
    return logboek->stap(s.wand, c);
}

void Toezicht::sluit()
{
    if (logboek) logboek->sluit();
}

QString alarmtekst(int seconden, bool weg) { return QString::fromStdString(stilte_tekst(seconden, weg)); }
