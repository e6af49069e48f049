#include "metering/historie.h"

#include <algorithm>

namespace {

float als_punt(std::optional<double> w) { return w && std::isfinite(*w) ? static_cast<float>(*w) : NAN; }

} // namespace

void Historie::stap(std::int64_t nu, std::optional<double> kort, std::optional<double> momentaan)
{
    if (!volgende) volgende = nu;
    if (nu < *volgende) return;
    const auto achter = static_cast<std::uint64_t>((nu - *volgende) / HISTORIE_PUNT_MS) + 1;
    const Historiepunt p{als_punt(kort), als_punt(momentaan)};
    if (!std::isnan(p.kort)) hoogste = std::max(hoogste.value_or(p.kort), static_cast<double>(p.kort));
    // More than the ring holds would only overwrite itself.
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(achter, ring.size()); ++i)
        ring[aantal++ % ring.size()] = p;
    if (achter > ring.size()) aantal += achter - ring.size();
    *volgende += static_cast<std::int64_t>(achter) * HISTORIE_PUNT_MS;
}

void Historie::wis()
{
    aantal = 0;
    volgende.reset();
    hoogste.reset();
}
