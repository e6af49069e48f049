#include "metering/luidheidswacht.h"

#include <algorithm>
#include <cmath>

Luidheidswacht::Luidheidswacht(int seconden) : wacht_ms(static_cast<std::int64_t>(seconden) * 1000) {}

void Luidheidswacht::stap(const Luidheidsstap& s, const Doel& doel)
{
    if (s.stil || s.verloren || !s.kort || !std::isfinite(*s.kort)) {
        buiten_sinds.reset();
        is_aan = false;
        return;
    }
    const double afwijking = *s.kort - doel.lufs;
    if (is_aan) {
        // Back inside by the margin (half the band for a narrow one).
        const double marge = std::min(LUIDHEIDSALARM_MARGE, doel.tolerantie / 2.0);
        if (std::abs(afwijking) <= doel.tolerantie - marge) {
            is_aan = false;
            buiten_sinds.reset();
        }
        return;
    }
    if (binnen_tolerantie(doel, *s.kort)) {
        buiten_sinds.reset();
        return;
    }
    if (!buiten_sinds) buiten_sinds = s.nu;
    if (s.nu - *buiten_sinds >= wacht_ms) {
        is_aan = true;
        boven = afwijking > 0;
        ++aantal;
    }
}
