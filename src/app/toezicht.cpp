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
        // Only silence counts here: a lost input is not silence.
        const bool aan = wacht->alarm().has_value() && !wacht->weg();
        if (aan && !was_aan) ++aantal_alarmen;
        was_aan = aan;
    }
    if (!logboek) return std::nullopt;
    Cyclusmeting c;
    c.piek = s.piek;
    c.luid = s.luid;
    if (wacht) c.stilte = wacht->alarm().has_value() && !wacht->weg();
    c.weg = s.verloren;
    c.ingang = s.ingang;
    return logboek->stap(s.wand, c);
}

void Toezicht::sluit()
{
    if (logboek) logboek->sluit();
}

QString alarmtekst(int seconden, bool weg) { return QString::fromStdString(stilte_tekst(seconden, weg)); }
