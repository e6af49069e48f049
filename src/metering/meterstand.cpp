#include "metering/meterstand.h"

#include <cmath>

#include "metering/decibel.h"
#include "metering/weergave.h"

void Meterstand::stap(std::int64_t nu, const Meetwaarden& meting, Bron bron, double toon_db)
{
    if (bron != vorige && (bron == Bron::toon || bron == Bron::verloren)) {
        for (int c = 0; c < 2; ++c)
            eigen[c] = naald[c];
    }
    vorige = bron;

    switch (bron) {
    case Bron::opname:
        for (int c = 0; c < 2; ++c)
            naald[c] = meting.kanalen[c].a.load();
        korr = meting.korr.load();
        break;
    case Bron::verloren:
        for (int c = 0; c < 2; ++c) {
            eigen[c] = ballistiek_stap(eigen[c], 0.0, 0.0, CYCLUS_S, ballistiek);
            naald[c] = eigen[c];
        }
        korr -= korr * (1.0 - std::exp(-CYCLUS_S / TAU_KORR));
        break;
    case Bron::toon: {
        const double amp = db2lin(toon_db);
        for (int c = 0; c < 2; ++c) {
            eigen[c] = ballistiek_stap(eigen[c], amp, amp / std::sqrt(2.0), CYCLUS_S, ballistiek);
            naald[c] = eigen[c];
        }
        break;
    }
    case Bron::demo:
        demo_t += CYCLUS_S;
        for (int c = 0; c < 2; ++c) {
            demo_naald[c] = ballistiek_stap(demo_naald[c], db2lin(demo_doel(demo_t, c)), 0.0, CYCLUS_S, ballistiek);
            naald[c] = demo_naald[c];
        }
        break;
    }

    for (int c = 0; c < 2; ++c) {
        niveau[c] = lin2db(naald[c]) + (plus20_aan ? 20.0 : 0.0);
        houd_piek(niveau[c], nu, memo_aan, PIEKHOUD_MS, pieken[c], piek_tijd[c]);
    }
}
