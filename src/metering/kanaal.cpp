#include "metering/kanaal.h"

#include <cmath>

#include "metering/decibel.h"

Modus modus_uit_tekst(std::string_view tekst)
{
    if (tekst == "vu") return Modus::vu;
    if (tekst == "peak") return Modus::peak;
    return Modus::ppm;
}

const char* modus_tekst(Modus m)
{
    switch (m) {
    case Modus::vu:
        return "vu";
    case Modus::peak:
        return "peak";
    case Modus::ppm:
        break;
    }
    return "ppm";
}

void Kanaal::werk_bij(double piek, double rms, double dt, Modus modus)
{
    // A sample that is not a finite number carries no level: count it as
    // silence, so the needle stays a finite value whatever arrives.
    if (!std::isfinite(piek)) piek = 0.0;
    if (!std::isfinite(rms)) rms = 0.0;

    double w = a.load(std::memory_order_relaxed);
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
    a.store(w, std::memory_order_relaxed);
}
