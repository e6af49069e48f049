#include "metering/luidtekst.h"

#include <charconv>
#include <cmath>

std::string luid_tekst(std::optional<double> waarde)
{
    if (!waarde || !std::isfinite(*waarde)) return "  -";
    char buf[32];
    const auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, *waarde, std::chars_format::fixed, 1);
    if (fout != std::errc{}) return "  -";
    std::string tekst(buf, eind);
    if (tekst.size() < 5) tekst.insert(0, 5 - tekst.size(), ' ');
    return tekst;
}
