#include "metering/luidtekst.h"

#include <cmath>

#include "metering/getal.h"
#include "metering/weergave.h"

std::string luid_tekst(std::optional<double> waarde)
{
    if (!waarde || !std::isfinite(*waarde)) return "  -";
    return vast_getal(*waarde, 1, 5);
}

std::string luid_tekst_met_vloer(std::optional<double> lufs)
{
    if (!lufs || !std::isfinite(*lufs)) return luid_tekst(lufs);
    return uitlezing(*lufs, LUID_VLOER);
}
