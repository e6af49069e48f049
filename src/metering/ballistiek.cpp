#include "metering/ballistiek.h"

#include <cmath>

#include "metering/decibel.h"

double ballistiek_stap(double w, double piek, double rms, double dt, Modus modus)
{
    // A sample that is not a finite number carries no level: count it as
    // silence, so the needle stays a finite value whatever arrives.
    if (!std::isfinite(piek)) piek = 0.0;
    if (!std::isfinite(rms)) rms = 0.0;

    auto val = [&] { return db2lin(lin2db(w) - TERUGVAL * dt); };

    switch (modus) {
    case Modus::vu:
        w += (rms - w) * (1.0 - std::exp(-dt / TAU_VU));
        break;
    case Modus::peak:
        w = piek >= w ? piek : val();
        break;
    case Modus::ppm:
        w = piek >= w ? w + (piek - w) * (1.0 - std::exp(-dt / TAU_ATTACK)) : val();
        break;
    }
    if (!(w >= VLOER)) w = VLOER;
    return w;
}
