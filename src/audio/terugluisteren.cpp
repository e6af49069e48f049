#include "audio/terugluisteren.h"

#include <algorithm>
#include <regex>

namespace {

bool zet_vangst_van_uitgang(const std::string& props)
{
    static const std::regex aan(R"re((^|[\s{,])"?stream\.capture\.sink"?\s*[=:]?\s*"?true"?($|[\s},]))re");
    return std::regex_search(props, aan);
}

} // namespace

std::string pipewire_props_met_uitgang(const std::string& bestaand)
{
    static const std::regex object(R"(^\s*\{([\s\S]*)\}\s*$)");
    static const std::regex leeg(R"(^\s*$)");
    const std::string erbij = "stream.capture.sink=true";
    if (std::regex_match(bestaand, leeg)) return "{ " + erbij + " }";
    std::smatch m;
    if (!std::regex_match(bestaand, m, object)) return bestaand;
    if (bestaand.find("stream.capture.sink") != std::string::npos) return bestaand;
    return "{" + m[1].str() + " " + erbij + " }";
}

Route alsa_route(const std::string& naam, const std::string& alsa_soort)
{
    for (const std::string& n : {naam, alsa_soort}) {
        if (n == "pulse") return Route::pulse;
        if (n == "pipewire") return Route::pipewire;
        if (n == "jack") return Route::jack;
    }
    return Route::geen;
}

bool route_meet_uitgang(Route r, const std::string& pulse_source, const std::string& pipewire_props, bool volger)
{
    switch (r) {
    case Route::pulse:
        return pulse_source.size() > 8 && pulse_source.ends_with(".monitor");
    case Route::pipewire:
        return zet_vangst_van_uitgang(pipewire_props);
    case Route::jack:
        return volger;
    case Route::geen:
        break;
    }
    return false;
}

std::string terugluister_tekst(bool meet_uitgang)
{
    return meet_uitgang ? ", meet de uitgang" : ", meet de ingang: geen terugluisteren";
}

int wasapi_terugluister_keuze(const std::vector<WasapiApparaat>& lijst, int gekozen, Keuzegrond grond,
                              const std::string& standaard, const std::string& standaard_bij_start)
{
    using Soort = WasapiApparaat::Soort;
    const auto bij = [&](auto past) { return std::find_if(lijst.begin(), lijst.end(), past); };
    const auto keuze = bij([&](const WasapiApparaat& a) { return a.apparaat == gekozen; });
    if (grond == Keuzegrond::opdrachtregel) return gekozen;
    if (keuze != lijst.end()) {
        if (keuze->soort == Soort::uitgang) return gekozen;
        if (keuze->soort == Soort::terugluister && grond == Keuzegrond::gebruiker) return gekozen;
    }
    for (const std::string& eindpunt : {standaard, standaard_bij_start}) {
        if (eindpunt.empty()) continue;
        const auto terug =
            bij([&](const WasapiApparaat& a) { return a.soort == Soort::terugluister && a.eindpunt == eindpunt; });
        if (terug != lijst.end()) return terug->apparaat;
    }
    return gekozen;
}

int wasapi_stille_uitgang(const std::vector<WasapiApparaat>& lijst, int opname)
{
    using Soort = WasapiApparaat::Soort;
    const auto bij = [&](auto past) { return std::find_if(lijst.begin(), lijst.end(), past); };
    const auto terug = bij([&](const WasapiApparaat& a) { return a.apparaat == opname; });
    if (terug == lijst.end() || terug->soort != Soort::terugluister || terug->eindpunt.empty()) return -1;
    const auto uitgang =
        bij([&](const WasapiApparaat& a) { return a.soort == Soort::uitgang && a.eindpunt == terug->eindpunt; });
    return uitgang == lijst.end() ? -1 : uitgang->apparaat;
}
