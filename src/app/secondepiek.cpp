#include "app/secondepiek.h"

#include <algorithm>

#include "metering/decibel.h"

void Secondepiek::stap(std::int64_t wand, std::optional<std::array<double, 2>> piek)
{
    const std::int64_t nu = wand / 1000;
    if (seconde && nu != *seconde) {
        klaar.reset();
        // Only the second just ended counts; one that passed without a cycle has none.
        if (lopend && nu == *seconde + 1) klaar = std::array{lin2db((*lopend)[0]), lin2db((*lopend)[1])};
        lopend.reset();
    }
    seconde = nu;
    if (!piek) return;
    if (!lopend) lopend = std::array{0.0, 0.0};
    for (int c = 0; c < 2; ++c)
        (*lopend)[c] = std::max((*lopend)[c], (*piek)[c]);
}
