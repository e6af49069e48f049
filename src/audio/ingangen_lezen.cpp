#include "audio/ingangen_lezen.h"

#include <map>

#include "audio/platform.h"

std::string host_api_kort(const PaHostApiInfo* host)
{
    if (!host) return "onbekend";
    switch (host->type) {
    case paALSA:
        return "alsa";
    case paJACK:
        return "jack";
    case paPulseAudio:
        return "pulse";
    case paOSS:
        return "oss";
    case paWASAPI:
        return "wasapi";
    case paMME:
        return "mme";
    case paDirectSound:
        return "directsound";
    case paWDMKS:
        return "wdmks";
    case paASIO:
        return "asio";
    case paCoreAudio:
        return "coreaudio";
    default:
        break;
    }
    // A host API this program was not built for: its name in small letters.
    std::string kort;
    for (const char* c = host->name; c && *c; ++c) {
        if (*c >= 'A' && *c <= 'Z')
            kort += static_cast<char>(*c - 'A' + 'a');
        else if (*c >= 'a' && *c <= 'z')
            kort += *c;
    }
    return kort.empty() ? "onbekend" : kort;
}

std::vector<Ingang> lees_ingangen()
{
    // PortAudio names the sound server's inputs by the server's own names
    // ("alsa_input.usb-…", "….monitor"), which the key keeps; the list shows
    // them as the desktop does. The server's two stand-ins for its defaults
    // keep their names.
    const PaHostApiIndex pulse = Pa_HostApiTypeIdToHostApiIndex(paPulseAudio);
    const auto desktop = pulse >= 0 ? bronnen_op_naam() : std::map<std::string, std::string>{};
    std::vector<Ingang> lijst;
    const PaDeviceIndex aantal = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d || d->maxInputChannels <= 0) continue;
        const PaHostApiInfo* h = Pa_GetHostApiInfo(d->hostApi);
        const auto naam = d->hostApi == pulse ? desktop.find(d->name) : desktop.end();
        Ingang ingang;
        ingang.index = i;
        ingang.sleutel = ingang_sleutel(host_api_kort(h), d->name);
        ingang.naam = naam != desktop.end() ? naam->second : d->name;
        ingang.host_api = h ? h->name : "";
        ingang.kanalen = d->maxInputChannels;
        lijst.push_back(std::move(ingang));
    }
    maak_sleutels_uniek(lijst);
    return lijst;
}
