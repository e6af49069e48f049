// Loopback on Windows: WASAPI lists every output endpoint a second time as an
// input, its loopback device, which records what plays to that endpoint.
#include "audio/terugluisteren.h"

#include <algorithm>

#include <pa_win_wasapi.h>
#include <portaudio.h>

void bereid_terugluisteren_voor() {}

struct Terugluisteren::Staat {
    std::vector<WasapiIngang> ingangen; // WASAPI's capture devices
    const void* standaard_uitgang = nullptr;
};

namespace {

const void* eindpunt(PaDeviceIndex apparaat)
{
    void* apparaat_com = nullptr;
    return PaWasapi_GetIMMDevice(apparaat, &apparaat_com) == paNoError ? apparaat_com : nullptr;
}

} // namespace

Terugluisteren::Terugluisteren() : staat(std::make_unique<Staat>())
{
    const PaHostApiIndex wasapi = Pa_HostApiTypeIdToHostApiIndex(paWASAPI);
    if (wasapi < 0) return;
    const PaDeviceIndex aantal = std::max<PaDeviceIndex>(Pa_GetDeviceCount(), 0);
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d || d->hostApi != wasapi || d->maxInputChannels <= 0) continue;
        staat->ingangen.push_back({i, eindpunt(i), PaWasapi_IsLoopback(i) == 1});
    }
    if (const PaHostApiInfo* h = Pa_GetHostApiInfo(wasapi); h && h->defaultOutputDevice != paNoDevice)
        staat->standaard_uitgang = eindpunt(h->defaultOutputDevice);
}

Terugluisteren::~Terugluisteren() = default;

int Terugluisteren::te_openen(int apparaat) const
{
    return wasapi_terugluister_keuze(staat->ingangen, apparaat, staat->standaard_uitgang);
}

bool Terugluisteren::meet_uitgang(int apparaat) const
{
    return std::any_of(staat->ingangen.begin(), staat->ingangen.end(),
                       [&](const WasapiIngang& i) { return i.apparaat == apparaat && i.terugluister; });
}
