#include "metering/luidtekst.h"

#include <cmath>

#include "metering/getal.h"

std::string luid_tekst(std::optional<double> waarde)
{
    if (!waarde || !std::isfinite(*waarde)) return "  -";
    return vast_getal(*waarde, 1, 5);
}
