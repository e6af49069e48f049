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

int wasapi_terugluister_keuze(const std::vector<WasapiIngang>& lijst, int gekozen, const void* standaard_uitgang)
{
    const auto bij = [&](auto past) { return std::find_if(lijst.begin(), lijst.end(), past); };
    const auto keuze = bij([&](const WasapiIngang& i) { return i.apparaat == gekozen; });
    if (keuze == lijst.end() || keuze->terugluister || !standaard_uitgang) return gekozen;
    const auto uitgang = bij([&](const WasapiIngang& i) { return i.terugluister && i.eindpunt == standaard_uitgang; });
    return uitgang == lijst.end() ? gekozen : uitgang->apparaat;
}
