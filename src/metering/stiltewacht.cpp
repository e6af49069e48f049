#include "metering/stiltewacht.h"

#include <algorithm>
#include <cmath>

#include "metering/decibel.h"

Stiltewacht::Stiltewacht(int seconden, double drempel)
    : wacht_ms(std::int64_t{std::clamp(seconden, 1, STILTE_MAX_S)} * 1000), grens(db2lin(drempel))
{
}

void Stiltewacht::stap(std::int64_t nu, std::optional<std::array<double, 2>> piek, bool verloren)
{
    const bool stil = piek && (*piek)[0] < grens && (*piek)[1] < grens;
    if ((!stil && !verloren) || (stil_sinds && verloren != verloren_stuk)) {
        stil_sinds.reset();
        seconden_aan.reset();
    }
    verloren_stuk = verloren;
    if (!stil && !verloren) return;
    if (!stil_sinds) stil_sinds = nu;
    const std::int64_t duur = nu - *stil_sinds;
    if (duur >= wacht_ms) {
        seconden_aan = static_cast<int>(duur / 1000);
    } else {
        seconden_aan.reset();
    }
}

std::string stilte_tekst(int seconden, bool weg)
{
    return (weg ? "ingang weg " : "stilte ") + std::to_string(seconden) + " s";
}

bool stilte_drempel_geldig(double drempel)
{
    return std::isfinite(drempel) && drempel >= STILTE_DREMPEL_MIN && drempel <= STILTE_DREMPEL_MAX;
}
