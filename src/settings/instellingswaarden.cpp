#include "settings/instellingswaarden.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "metering/historie.h"

namespace {

using Json = nlohmann::ordered_json;

// A value of the wrong kind reads as one out of range: refused, and said so.
std::optional<double> getal(const std::optional<Json>& j)
{
    if (!j) return std::nullopt;
    return j->is_number() ? j->get<double>() : std::nan("");
}

// The shortest text that reads back as the number, with a point whatever the locale.
std::string getal_tekst(double waarde)
{
    char tekst[32];
    const auto [eind, fout] = std::to_chars(tekst, tekst + sizeof tekst, waarde);
    return fout == std::errc() ? std::string(tekst, eind) : std::string();
}

} // namespace

Instellingswaarden typeer_instellingen(const Instellingen& w, bool luidheid, bool stilte,
                                       const std::optional<std::string>& doel)
{
    Instellingswaarden t;
    if (luidheid) {
        std::optional<std::string> naam;
        if (w.doel) naam = w.doel->is_string() ? w.doel->get<std::string>() : w.doel->dump();
        if (doel) naam = doel;
        t.doelen = kies_doelen(naam, getal(w.eigen_doel_lufs), getal(w.eigen_plafond_dbtp));
        if (!t.doelen.melding.empty()) t.meldingen.push_back(t.doelen.melding);
        if (const auto& min = w.historie_min) {
            const auto& spannes = HISTORIE_SPANNES_MIN;
            if (min->is_number_integer() && std::ranges::find(spannes, min->get<int>()) != spannes.end()) {
                t.historie_min = min->get<int>();
            } else {
                t.meldingen.push_back("historie_min " + min->dump() + " geweigerd (10, 1 of 60 minuten), " +
                                      std::to_string(spannes.front()) + " geldt");
            }
        }
    } else {
        t.doelen = kies_doelen(std::nullopt, std::nullopt, std::nullopt);
    }
    if (stilte && w.stilte_drempel) {
        const auto& waarde = *w.stilte_drempel;
        if (waarde.is_number() && stilte_drempel_geldig(waarde.get<double>())) {
            t.stilte_drempel = waarde.get<double>();
        } else {
            t.meldingen.push_back("stilte_drempel " + waarde.dump() + " geweigerd (" + getal_tekst(STILTE_DREMPEL_MIN) +
                                  " tot " + getal_tekst(STILTE_DREMPEL_MAX) + " dBFS), " + getal_tekst(STILTE_DREMPEL) +
                                  " dBFS geldt");
        }
    }
    return t;
}
