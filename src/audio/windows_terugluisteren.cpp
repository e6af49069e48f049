// Loopback on Windows: WASAPI lists every output endpoint a second time as an
// input, its loopback device, which records what plays to that endpoint.
//
// Every question reads PortAudio's devices and the system's default output as
// they are now, not as they were when this was built: after the default
// output changed the next open measures the new one, even before the audio
// layer has been started again.
#include "audio/terugluisteren.h"

#include <algorithm>

#include <mmdeviceapi.h>
#include <pa_win_wasapi.h>
#include <portaudio.h>
#include <windows.h>

void bereid_terugluisteren_voor() {}

struct Terugluisteren::Staat {};

namespace {

std::string utf8(const wchar_t* tekst)
{
    const int lengte = WideCharToMultiByte(CP_UTF8, 0, tekst, -1, nullptr, 0, nullptr, nullptr);
    if (lengte <= 1) return {};
    std::string uit(static_cast<std::size_t>(lengte), '\0');
    WideCharToMultiByte(CP_UTF8, 0, tekst, -1, uit.data(), lengte, nullptr, nullptr);
    uit.resize(static_cast<std::size_t>(lengte - 1));
    return uit;
}

// The endpoint ID of an endpoint; empty when it has none.
std::string eindpunt_id(IMMDevice* eindpunt)
{
    LPWSTR id = nullptr;
    if (!eindpunt || FAILED(eindpunt->GetId(&id)) || !id) return {};
    std::string uit = utf8(id);
    CoTaskMemFree(id);
    return uit;
}

// The endpoint ID of a WASAPI device of PortAudio's; PortAudio keeps the
// reference it hands out.
std::string eindpunt_van(PaDeviceIndex apparaat)
{
    void* eindpunt = nullptr;
    if (PaWasapi_GetIMMDevice(apparaat, &eindpunt) != paNoError) return {};
    return eindpunt_id(static_cast<IMMDevice*>(eindpunt));
}

std::vector<WasapiApparaat> wasapi_apparaten()
{
    std::vector<WasapiApparaat> lijst;
    const PaHostApiIndex wasapi = Pa_HostApiTypeIdToHostApiIndex(paWASAPI);
    if (wasapi < 0) return lijst;
    const PaDeviceIndex aantal = std::max<PaDeviceIndex>(Pa_GetDeviceCount(), 0);
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d || d->hostApi != wasapi) continue;
        using Soort = WasapiApparaat::Soort;
        Soort soort = d->maxInputChannels > 0 ? Soort::ingang : Soort::uitgang;
        if (PaWasapi_IsLoopback(i) == 1) soort = Soort::terugluister;
        lijst.push_back({i, eindpunt_van(i), soort});
    }
    return lijst;
}

// The system's default output endpoint for media, the role PortAudio takes
// its default from; empty when there is none or COM refuses.
std::string standaard_uitgang_nu()
{
    IMMDeviceEnumerator* opsommer = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&opsommer))))
        return {};
    IMMDevice* eindpunt = nullptr;
    std::string id;
    if (SUCCEEDED(opsommer->GetDefaultAudioEndpoint(eRender, eMultimedia, &eindpunt))) {
        id = eindpunt_id(eindpunt);
        eindpunt->Release();
    }
    opsommer->Release();
    return id;
}

// The default output as PortAudio found it when it started.
std::string standaard_uitgang_bij_start()
{
    const PaHostApiIndex wasapi = Pa_HostApiTypeIdToHostApiIndex(paWASAPI);
    const PaHostApiInfo* h = wasapi < 0 ? nullptr : Pa_GetHostApiInfo(wasapi);
    return h && h->defaultOutputDevice != paNoDevice ? eindpunt_van(h->defaultOutputDevice) : std::string();
}

} // namespace

Terugluisteren::Terugluisteren() : staat(std::make_unique<Staat>()) {}

Terugluisteren::~Terugluisteren() = default;

int Terugluisteren::te_openen(int apparaat, Keuzegrond grond) const
{
    return wasapi_terugluister_keuze(wasapi_apparaten(), apparaat, grond, standaard_uitgang_nu(),
                                     standaard_uitgang_bij_start());
}

bool Terugluisteren::meet_uitgang(int apparaat) const { return apparaat >= 0 && PaWasapi_IsLoopback(apparaat) == 1; }

int stille_uitgang_voor(int opname)
{
    if (opname < 0 || PaWasapi_IsLoopback(opname) != 1) return paNoDevice;
    return wasapi_stille_uitgang(wasapi_apparaten(), opname);
}
