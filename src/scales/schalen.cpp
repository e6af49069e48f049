#include "scales/schalen.h"

namespace {

Json ingebouwd(double rood)
{
    return Json{
        {"knik", Json::array({{-60, 0.0}, {-50, 0.072}, {-40, 0.172}, {-35, 0.25}, {-30, 0.337}, {0, 1.0}})},
        {"labels", Json::array({-60, -50, -40, -35, -30, -20, -15, -12, -9, -6, -3, 0})},
        {"rood", rood},
        {"toon", -9.0},
        {"eenheid_bij", -25.0},
        {"mintekens", false},
        {"namen", Json::object()},
    };
}

} // namespace

Json ingebouwde_schalen() { return Json{{"TV broadcast", ingebouwd(-9.0)}, {"Radio", ingebouwd(0.0)}}; }

Schalen::Schalen() : records(ingebouwde_schalen()) {}

void Schalen::voeg_samen(const Json& extra)
{
    for (const auto& [naam, record] : extra.items())
        records[naam] = record;
}

std::vector<std::string> Schalen::namen() const
{
    std::vector<std::string> uit;
    for (const auto& [naam, record] : records.items())
        uit.push_back(naam);
    return uit;
}

bool Schalen::bevat(const std::string& naam) const { return records.contains(naam); }

const Json& Schalen::record(const std::string& naam) const { return records.at(naam); }

std::variant<Schaal, std::string> Schalen::activeer(const std::string& naam) const
{
    if (!bevat(naam)) return std::string("onbekende schaal");
    return lees_schaal(records.at(naam));
}
