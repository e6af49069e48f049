#include "audio/audiolaag.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>

namespace {

// ALSA and JACK report every device they fail to probe on stderr; the program
// says what matters in its own texts.
void alsa_stil(const char*, int, const char*, int, const char*, ...) {}
void jack_stil(const char*) {}

struct Regel {
    std::string nr, naam, host_api, in, uit, hz, standaard;
};

std::string rate_tekst(double hz)
{
    char tekst[32];
    if (hz == std::trunc(hz)) {
        std::snprintf(tekst, sizeof tekst, "%.0f", hz);
    } else {
        std::snprintf(tekst, sizeof tekst, "%.1f", hz);
    }
    return tekst;
}

std::string standaard_tekst(PaDeviceIndex i)
{
    const bool in = i == Pa_GetDefaultInputDevice();
    const bool uit = i == Pa_GetDefaultOutputDevice();
    if (in && uit) return "ingang, uitgang";
    if (in) return "ingang";
    if (uit) return "uitgang";
    return "";
}

} // namespace

std::string pa_fouttekst(PaError e)
{
    std::string tekst = Pa_GetErrorText(e);
    if (e == paUnanticipatedHostError) {
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host && host->errorText && *host->errorText) tekst += std::string(": ") + host->errorText;
    }
    return tekst;
}

bool start_audiolaag()
{
    snd_lib_error_set_handler(alsa_stil);
    jack_set_error_function(jack_stil);
    jack_set_info_function(jack_stil);
    return Pa_Initialize() == paNoError;
}

void toon_apparaten()
{
    std::vector<Regel> regels{{"nr", "naam", "host-API", "in", "uit", "Hz", "standaard"}};
    const PaDeviceIndex aantal = std::max<PaDeviceIndex>(Pa_GetDeviceCount(), 0);
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d) continue;
        const PaHostApiInfo* h = Pa_GetHostApiInfo(d->hostApi);
        regels.push_back({std::to_string(i), d->name, h ? h->name : "?", std::to_string(d->maxInputChannels),
                          std::to_string(d->maxOutputChannels), rate_tekst(d->defaultSampleRate), standaard_tekst(i)});
    }

    auto breedte = [&](std::string Regel::*veld) {
        std::size_t b = 0;
        for (const auto& r : regels)
            b = std::max(b, (r.*veld).size());
        return static_cast<int>(b);
    };
    const int b_nr = breedte(&Regel::nr), b_naam = breedte(&Regel::naam), b_host = breedte(&Regel::host_api),
              b_in = breedte(&Regel::in), b_uit = breedte(&Regel::uit), b_hz = breedte(&Regel::hz);
    for (const auto& r : regels) {
        std::printf("%*s  %-*s  %-*s  %*s  %*s  %*s", b_nr, r.nr.c_str(), b_naam, r.naam.c_str(), b_host,
                    r.host_api.c_str(), b_in, r.in.c_str(), b_uit, r.uit.c_str(), b_hz, r.hz.c_str());
        if (!r.standaard.empty()) std::printf("  %s", r.standaard.c_str());
        std::printf("\n");
    }
    if (regels.size() == 1) std::printf("geen apparaten gevonden\n");
    std::fflush(stdout);
}
