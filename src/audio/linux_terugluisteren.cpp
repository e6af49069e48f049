// Loopback on Linux: PulseAudio and PipeWire capture the default output when
// the process's environment says so; on JACK a follower of our own feeds the
// meter's capture ports with what feeds the playback ports.
#include "audio/terugluisteren.h"

#include <algorithm>
#include <cstdlib>

#include <alsa/asoundlib.h>
#include <portaudio.h>

#include "audio/linux_jack_volger.h"
#include "audio/linux_pulse_uitgang.h"

namespace {

std::string omgeving(const char* naam)
{
    const char* w = std::getenv(naam);
    return w ? w : "";
}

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

} // namespace

void bereid_terugluisteren_voor()
{
    // The value set here last; a PULSE_SOURCE of the user's own is left alone.
    static std::string eigen;
    if (!std::getenv("PULSE_SOURCE") || omgeving("PULSE_SOURCE") == eigen) {
        // PipeWire's PulseAudio server does not know "@DEFAULT_MONITOR@", so
        // the monitor is named after the default output.
        if (const auto uitgang = pulse_standaard_uitgang()) {
            eigen = *uitgang + ".monitor";
            setenv("PULSE_SOURCE", eigen.c_str(), 1);
        }
    }
    setenv("PIPEWIRE_PROPS", pipewire_props_met_uitgang(omgeving("PIPEWIRE_PROPS")).c_str(), 1);
}

struct Terugluisteren::Staat {
    std::unique_ptr<JackVolger> volger;
    std::vector<Route> routes; // by device index
    std::string pulse_source = omgeving("PULSE_SOURCE");
    std::string pipewire_props = omgeving("PIPEWIRE_PROPS");
};

Terugluisteren::Terugluisteren() : staat(std::make_unique<Staat>())
{
    const PaDeviceIndex aantal = std::max<PaDeviceIndex>(Pa_GetDeviceCount(), 0);
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        const PaHostApiInfo* h = d ? Pa_GetHostApiInfo(d->hostApi) : nullptr;
        Route r = Route::geen;
        if (h && h->type == paJACK) r = Route::jack;
        if (h && h->type == paALSA) r = alsa_route(d->name, alsa_soort(d->name));
        // PulseAudio's default source follows PULSE_SOURCE, as ALSA's pulse device does.
        if (h && h->type == paPulseAudio && std::string(d->name) == "Default Source") r = Route::pulse;
        staat->routes.push_back(r);
    }
    if (std::find(staat->routes.begin(), staat->routes.end(), Route::jack) != staat->routes.end())
        staat->volger = JackVolger::start();
}

Terugluisteren::~Terugluisteren() = default;

// Every Linux device records what it captures; the environment and the
// follower decide whether that is the output.
int Terugluisteren::te_openen(int apparaat, Keuzegrond) const { return apparaat; }

// PulseAudio, PipeWire and JACK deliver blocks of silence while nothing plays.
int stille_uitgang_voor(int) { return paNoDevice; }

bool Terugluisteren::meet_uitgang(int apparaat) const
{
    if (apparaat < 0 || apparaat >= static_cast<int>(staat->routes.size())) return false;
    // The follower rests while its JACK server is gone, and joins it again when it is back.
    const Route r = staat->routes[apparaat];
    return route_meet_uitgang(r, staat->pulse_source, staat->pipewire_props,
                              r == Route::jack && staat->volger && staat->volger->actief());
}
