#include "audio/geluidsbibliotheek.h"
#include "metering/getal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <portaudio.h>

#include "audio/ingangen_lezen.h"
#include "audio/platform.h"
#include "bestand/padtekst.h"

namespace {

struct Regel {
    std::string nr, naam, host_api, in, uit, hz, standaard, sleutel;
};

// Characters in a UTF-8 text: every byte but the continuation bytes.
std::size_t tekens(const std::string& tekst)
{
    return static_cast<std::size_t>(std::count_if(
        tekst.begin(), tekst.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string links(const std::string& tekst, std::size_t breedte)
{
    return tekst + std::string(breedte - std::min(breedte, tekens(tekst)), ' ');
}

std::string rechts(const std::string& tekst, std::size_t breedte)
{
    return std::string(breedte - std::min(breedte, tekens(tekst)), ' ') + tekst;
}

std::string rate_tekst(double hz) { return vast_getal(hz, hz == std::trunc(hz) ? 0 : 1); }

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

bool start_geluidsbibliotheek()
{
    stil_audiosystemen();
    const Stilte stil;
    const bool ok = Pa_Initialize() == paNoError;
    na_audiostart();
    return ok;
}

namespace {

// The inputs as JSON, one object each; texts that are not UTF-8 are mended.
void toon_als_json(const std::vector<Ingang>& ingangen)
{
    auto lijst = nlohmann::ordered_json::array();
    for (const auto& i : ingangen) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i.index);
        lijst.push_back({{"sleutel", i.sleutel},
                         {"naam", i.naam},
                         {"host_api", i.host_api},
                         {"kanalen", i.kanalen},
                         {"nr", i.index},
                         {"hz", d ? d->defaultSampleRate : 0.0},
                         {"standaard", i.index == Pa_GetDefaultInputDevice()}});
    }
    std::printf("%s\n", lijst.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

} // namespace

void toon_apparaten(bool json)
{
    const std::vector<Ingang> ingangen = lees_ingangen();
    if (json) {
        toon_als_json(ingangen);
        return;
    }
    std::vector<Regel> regels{{"nr", "naam", "host-API", "in", "uit", "Hz", "standaard", "sleutel"}};
    const PaDeviceIndex aantal = std::max<PaDeviceIndex>(Pa_GetDeviceCount(), 0);
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d) continue;
        const PaHostApiInfo* h = Pa_GetHostApiInfo(d->hostApi);
        const auto ingang =
            std::find_if(ingangen.begin(), ingangen.end(), [i](const Ingang& g) { return g.index == i; });
        // Names as the devices give them, with nothing a terminal would act on.
        regels.push_back({std::to_string(i), zichtbare_tekst(d->name), zichtbare_tekst(h ? h->name : "?"),
                          std::to_string(d->maxInputChannels), std::to_string(d->maxOutputChannels),
                          rate_tekst(d->defaultSampleRate), standaard_tekst(i),
                          ingang != ingangen.end() ? zichtbare_tekst(ingang->sleutel) : ""});
    }
    // Columns are as wide as their widest text in characters, not bytes, so a
    // device name with accented letters keeps the columns after it in line.
    auto breedte = [&](std::string Regel::*veld) {
        std::size_t b = 0;
        for (const auto& r : regels)
            b = std::max(b, tekens(r.*veld));
        return b;
    };
    const std::size_t b_nr = breedte(&Regel::nr), b_naam = breedte(&Regel::naam), b_host = breedte(&Regel::host_api),
                      b_in = breedte(&Regel::in), b_uit = breedte(&Regel::uit), b_hz = breedte(&Regel::hz),
                      b_standaard = breedte(&Regel::standaard);
    for (const auto& r : regels) {
        std::string regel = rechts(r.nr, b_nr) + "  " + links(r.naam, b_naam) + "  " + links(r.host_api, b_host) +
                            "  " + rechts(r.in, b_in) + "  " + rechts(r.uit, b_uit) + "  " + rechts(r.hz, b_hz);
        if (!r.sleutel.empty()) {
            regel += "  " + links(r.standaard, b_standaard) + "  " + r.sleutel;
        } else if (!r.standaard.empty()) {
            regel += "  " + r.standaard;
        }
        std::printf("%s\n", regel.c_str());
    }
    if (regels.size() == 1) std::printf("geen apparaten gevonden\n");
    std::fflush(stdout);
}
