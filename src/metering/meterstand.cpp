#include "metering/meterstand.h"

#include <cmath>

#include "metering/decibel.h"
#include "metering/weergave.h"

void Meterstand::stap(std::int64_t nu, Meetwaarden& meting, Bron bron, double toon_db)
{
    // While the cycle drives, it is the needles' only writer: the capture
    // callback leaves them alone while the tone is on the meter, and no
    // stream runs during the demo.
    if (bron == Bron::toon) {
        const double amp = db2lin(toon_db);
        for (auto& k : meting.kanalen)
            k.werk_bij(amp, amp / std::sqrt(2.0), CYCLUS_S, ballistiek);
    } else if (bron == Bron::demo) {
        demo_t += CYCLUS_S;
        for (int c = 0; c < 2; ++c)
            meting.kanalen[c].werk_bij(db2lin(demo_doel(demo_t, c)), 0.0, CYCLUS_S, ballistiek);
    }

    for (int c = 0; c < 2; ++c) {
        niveau[c] = lin2db(meting.kanalen[c].a.load()) + (plus20_aan ? 20.0 : 0.0);
        houd_piek(niveau[c], nu, memo_aan, PIEKHOUD_MS, pieken[c], piek_tijd[c]);
    }
}

void Meterstand::reset(Meetwaarden& meting)
{
    pieken = {-200.0, -200.0};
    meting.over.store(false);
}
