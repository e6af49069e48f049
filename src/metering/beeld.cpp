#include "metering/beeld.h"

#include "metering/weergave.h"

namespace {

// The new value when it differs from the shown one, which it then becomes.
template <typename T> std::optional<T> verandering(std::optional<T>& getoond, const T& nieuw)
{
    if (getoond == nieuw) return std::nullopt;
    getoond = nieuw;
    return nieuw;
}

} // namespace

Bron Beeld::kies_bron(Bronstaat staat) const
{
    if (staat.toon) return Bron::toon;
    if (proefbeeld && staat.demo) return Bron::demo;
    if (staat.verloren) return Bron::verloren;
    return Bron::opname;
}

Beeldwijziging Beeld::stap(std::int64_t nu, const Meetwaarden& meting, Bronstaat staat, const Beeldschaal& schaal)
{
    laatste = kies_bron(staat);
    meterstand.stap(nu, meting, laatste, schaal.toon_db);

    Beeldwijziging w;
    for (int c = 0; c < 2; ++c) {
        const double piek = meterstand.piek()[c];
        std::string tekst = uitlezing(piek, schaal.db_min);
        if (tekst != getoond_tekst[c]) {
            getoond_tekst[c] = tekst;
            w.tekst[c] = std::move(tekst);
        }
        w.rood[c] = verandering(getoond_rood[c], uitlezing_rood(piek, schaal.rood_vanaf));
    }
    w.over = verandering(getoond_over, meting.over.load());
    return w;
}
