#include "audio/terugluisteren.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include <portaudio.h>

#include "audio/jack_volger.h"

#ifndef _WIN32
#include <alsa/asoundlib.h>

#include "audio/pulse_uitgang.h"
#endif

namespace {

std::string omgeving(const char* naam)
{
    const char* w = std::getenv(naam);
    return w ? w : "";
}

bool zet_vangst_van_uitgang(const std::string& props)
{
    static const std::regex aan(R"re((^|[\s{,])"?stream\.capture\.sink"?\s*[=:]?\s*"?true"?($|[\s},]))re");
    return std::regex_search(props, aan);
}

#ifndef _WIN32
// The plugin type of an ALSA PCM definition ("pulse", "pipewire", "hw", ...),
// or "" when ALSA has no such definition.
std::string alsa_soort(const std::string& naam)
{
    snd_config_t* alles = nullptr;
    if (snd_config_update_ref(&alles) < 0) return {};
    std::string soort;
    snd_config_t* definitie = nullptr;
    if (snd_config_search_definition(alles, "pcm", naam.c_str(), &definitie) >= 0) {
        snd_config_t* type = nullptr;
        const char* tekst = nullptr;
        if (snd_config_search(definitie, "type", &type) >= 0 && snd_config_get_string(type, &tekst) >= 0) soort = tekst;
        snd_config_delete(definitie);
    }
    snd_config_unref(alles);
    return soort;
}
#endif

} // namespace

void bereid_terugluisteren_voor()
{
#ifndef _WIN32
    if (!std::getenv("PULSE_SOURCE")) {
        // PipeWire's PulseAudio server does not know "@DEFAULT_MONITOR@", so
        // the monitor is named after the default output.
        if (const auto uitgang = pulse_standaard_uitgang()) setenv("PULSE_SOURCE", (*uitgang + ".monitor").c_str(), 1);
    }
    setenv("PIPEWIRE_PROPS", pipewire_props_met_uitgang(omgeving("PIPEWIRE_PROPS")).c_str(), 1);
#endif
}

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
    case Route::wasapi:
        return true;
    case Route::geen:
        break;
    }
    return false;
}

std::string terugluister_tekst(bool meet_uitgang)
{
    return meet_uitgang ? ", meet de uitgang" : ", meet de ingang: geen terugluisteren";
}

Terugluisteren::Terugluisteren() : pulse_source(omgeving("PULSE_SOURCE")), pipewire_props(omgeving("PIPEWIRE_PROPS"))
{
    const PaDeviceIndex aantal = std::max<PaDeviceIndex>(Pa_GetDeviceCount(), 0);
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        const PaHostApiInfo* h = d ? Pa_GetHostApiInfo(d->hostApi) : nullptr;
        Route r = Route::geen;
        if (h && h->type == paWASAPI) r = Route::wasapi;
        if (h && h->type == paJACK) r = Route::jack;
#ifndef _WIN32
        if (h && h->type == paALSA) r = alsa_route(d->name, alsa_soort(d->name));
#endif
        routes.push_back(r);
    }
    if (std::find(routes.begin(), routes.end(), Route::jack) != routes.end()) volger = JackVolger::start();
}

Terugluisteren::~Terugluisteren() = default;

bool Terugluisteren::meet_uitgang(int apparaat) const
{
    if (apparaat < 0 || apparaat >= static_cast<int>(routes.size())) return false;
    // The follower rests while its JACK server is gone, and joins it again when it is back.
    const Route r = routes[apparaat];
    return route_meet_uitgang(r, pulse_source, pipewire_props, r == Route::jack && volger && volger->actief());
}
