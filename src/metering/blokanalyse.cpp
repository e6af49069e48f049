#include "metering/blokanalyse.h"

#include <algorithm>
#include <cmath>

#include "metering/decibel.h"

namespace {

// Raises a shared maximum; the display cycle may take it to 0 in between, so
// a plain load and store could put back a peak it already took.
void verhoog(std::atomic<double>& max, double waarde)
{
    double oud = max.load(std::memory_order_relaxed);
    while (waarde > oud && !max.compare_exchange_weak(oud, waarde, std::memory_order_relaxed)) {
    }
}

} // namespace

Blokmaten meet_blok(const float* blok, std::size_t frames, int kolommen)
{
    Blokmaten m;
    const int rechts = kolommen > 1 ? 1 : 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const float* frame = blok + n * static_cast<std::size_t>(kolommen);
        // A sample that is not a number carries no level: it counts as
        // silence in the peak, the sums of squares and the product alike.
        const double l = std::isnan(frame[0]) ? 0.0 : frame[0];
        const double r = std::isnan(frame[rechts]) ? 0.0 : frame[rechts];
        m.piek[0] = std::max(m.piek[0], std::fabs(l));
        m.piek[1] = std::max(m.piek[1], std::fabs(r));
        m.kwadraten[0] += l * l;
        m.kwadraten[1] += r * r;
        m.product += l * r;
    }
    return m;
}

double korrelatie_doel(const Blokmaten& m, std::size_t frames)
{
    const double g = db2lin(KORR_DREMPEL) * db2lin(KORR_DREMPEL) * static_cast<double>(frames);
    const double sl = m.kwadraten[0], sr = m.kwadraten[1];
    if (!(sl > g && sr > g)) return 0.0;
    const double k = m.product / std::sqrt(sl * sr);
    if (!std::isfinite(k)) return 0.0;
    return std::clamp(k, -1.0, 1.0);
}

void analyseer_blok(Meetwaarden& w, const float* blok, std::size_t frames, int kolommen, double sr, Modus modus)
{
    if (frames == 0) return;
    const double dt = static_cast<double>(frames) / sr;
    const Blokmaten m = meet_blok(blok, frames, kolommen);

    const double doel = korrelatie_doel(m, frames);
    const double korr = w.korr.load(std::memory_order_relaxed);
    w.korr.store(korr + (doel - korr) * (1.0 - std::exp(-dt / TAU_KORR)), std::memory_order_relaxed);

    for (int ch = 0; ch < 2; ++ch) {
        const double rms = std::sqrt(m.kwadraten[ch] / static_cast<double>(frames));
        if (m.piek[ch] >= OVER_DREMPEL) {
            w.over.store(true, std::memory_order_relaxed);
            w.overs[ch].fetch_add(1, std::memory_order_relaxed);
        }
        w.kanalen[ch].werk_bij(m.piek[ch], rms, dt, modus);
        verhoog(w.piek_sinds[ch], m.piek[ch]);
    }
}

std::array<double, 2> neem_piek(const Meetwaarden& w)
{
    return {w.piek_sinds[0].exchange(0.0, std::memory_order_relaxed),
            w.piek_sinds[1].exchange(0.0, std::memory_order_relaxed)};
}
