#include "metering/modus.h"

const char* modus_naam(Modus m)
{
    for (const auto& [modus, naam] : MODI)
        if (modus == m) return naam.data();
    return MODI.front().naam.data();
}

std::optional<Modus> modus_uit_naam(std::string_view naam)
{
    for (const auto& [modus, n] : MODI)
        if (n == naam) return modus;
    return std::nullopt;
}
