#include "app/luidheidsrun.h"

#include <algorithm>

Luidheidsrun::Luidheidsrun(Doelkeuze doelen, std::optional<int> spanne)
    : keuze(std::move(doelen)), spanne_min(spanne.value_or(HISTORIE_SPANNES_MIN.front()))
{
}

Luidheidsrun::Na_open Luidheidsrun::na_open(bool open, const std::string& sleutel, int kanalen, double sr,
                                            const Kanaalindeling& indeling, std::int64_t wand, bool gekozen)
{
    if (!gekozen && !sleutel.empty() && sleutel == ingang &&
        (!open || (luid->past_bij(kanalen) && indeling == vorige_indeling))) {
        return {open && luid->hervat(sr), false};
    }
    // Another input, the user's choice, or the same input with another
    // channel layout: a new run, empty until its input delivers.
    ingang = sleutel;
    vorige_indeling = indeling;
    begin = wand;
    geschiedenis.wis();
    const bool voeden = luid->begin(open ? kanalen : 0, sr, true, indeling);
    return {voeden, true};
}

void Luidheidsrun::wis(std::int64_t wand)
{
    luid->wis();
    geschiedenis.wis();
    begin = wand;
}

const Luidheidwaarden* Luidheidsrun::stap(std::int64_t nu, bool toont_invoer, bool verloren)
{
    luid->verwerk();
    const Luidheidwaarden* getoond = nullptr;
    if (toont_invoer && verloren) {
        // What the run measured stays; what describes the present does not.
        zonder_kort = luid->lees();
        zonder_kort.momentaan.reset();
        zonder_kort.kort.reset();
        getoond = &zonder_kort;
    } else if (toont_invoer) {
        getoond = &luid->lees();
    }
    geschiedenis.stap(nu, getoond ? getoond->kort : std::nullopt, getoond ? getoond->momentaan : std::nullopt);
    return getoond;
}

void Luidheidsrun::kies_doel(std::size_t index)
{
    keuze.gekozen = std::min(index, keuze.doelen.size() - 1);
    doel_gekozen = true;
}

void Luidheidsrun::kies_spanne(int minuten)
{
    if (std::ranges::find(HISTORIE_SPANNES_MIN, minuten) == HISTORIE_SPANNES_MIN.end()) return;
    spanne_min = minuten;
    spanne_gekozen = true;
}

std::optional<std::string> Luidheidsrun::te_bewaren_doel() const
{
    if (!doel_gekozen) return std::nullopt;
    return doel().naam;
}

std::optional<int> Luidheidsrun::te_bewaren_spanne() const
{
    if (!spanne_gekozen) return std::nullopt;
    return spanne_min;
}
