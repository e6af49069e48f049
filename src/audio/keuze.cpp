#include "audio/keuze.h"

#include <algorithm>
#include <cmath>

std::string ingang_tekst(int index, const std::string& naam, const std::string& host_api)
{
    return std::to_string(index) + ": " + naam + "  [" + host_api + "]";
}

std::string zonder_index(const std::string& tekst)
{
    const auto dubbelepunt = tekst.find(':');
    const std::string rest = dubbelepunt == std::string::npos ? tekst : tekst.substr(dubbelepunt + 1);
    const char* wit = " \t\n\r\f\v";
    const auto begin = rest.find_first_not_of(wit);
    if (begin == std::string::npos) return {};
    return rest.substr(begin, rest.find_last_not_of(wit) - begin + 1);
}

std::size_t kies_ingang(const std::vector<Ingang>& apparaten, std::optional<int> voorkeur, const std::string& bewaard)
{
    auto positie = [&](auto past) -> std::size_t {
        const auto it = std::find_if(apparaten.begin(), apparaten.end(), past);
        return it == apparaten.end() ? 0 : static_cast<std::size_t>(it - apparaten.begin());
    };
    if (voorkeur) return positie([&](const Ingang& i) { return i.first == *voorkeur; });

    const auto precies =
        std::find_if(apparaten.begin(), apparaten.end(), [&](const Ingang& i) { return i.second == bewaard; });
    if (precies != apparaten.end()) return static_cast<std::size_t>(precies - apparaten.begin());

    const std::string kern = zonder_index(bewaard);
    if (kern.empty()) return 0;
    return positie([&](const Ingang& i) { return zonder_index(i.second) == kern; });
}

int kanalen_voor(int max_invoer, bool alle_kanalen)
{
    return alle_kanalen ? std::max(max_invoer, 1) : std::clamp(max_invoer, 1, 2);
}

int rate_voor(double standaard_rate) { return static_cast<int>(std::trunc(standaard_rate)); }

namespace {

// The least input latency asked for: one display cycle. Blocks are still 256
// frames, but PortAudio's ALSA host then takes periods of about 10 ms (512
// frames at 48 kHz) and calls back twice per wake-up, so its thread wakes
// half as often, and every 20 ms display cycle still sees new blocks. JACK
// ignores it: the server's period rules there.
constexpr double LATENTIE_MIN = 0.020;

// Behind a sound server, deliveries of 1024 frames: four blocks (21.3 ms at
// 48 kHz) per wake-up keep the ballistics exact (each block moves the needles
// by its own 256 frames), the watchdog far from its 1.5 s, and the display
// cycle fed about every 20 ms. It is PipeWire's default quantum, which it
// hands a capture stream per wake-up; a client that asks for less lowers the
// quantum of the whole graph. PortAudio's ALSA host, on the ALSA plugins of
// PipeWire and JACK, takes a third of the buffer as its period. PipeWire's
// PulseAudio server hands over a whole fragment at a time (and, when nothing
// else plays, runs the graph at half a fragment).
constexpr double KWANTUM = 1024.0;
constexpr double FRAGMENT_PULSE = KWANTUM;
constexpr double BUFFER_ALSA = 3 * KWANTUM;

} // namespace

Openwijze openwijze_voor(double standaard_rate, double standaard_latentie, Deur deur,
                         const std::optional<Geluidsserver>& server)
{
    Openwijze w;
    w.rate = deur == Deur::alsa_pulse && server && server->rate > 0 ? server->rate : rate_voor(standaard_rate);
    w.latentie = std::max(standaard_latentie, LATENTIE_MIN);
    if (w.rate <= 0) return w;
    const bool pipewire = server && server->pipewire;
    if (deur == Deur::alsa_jack || (deur == Deur::alsa_pulse && pipewire)) w.latentie = BUFFER_ALSA / w.rate;
    if (deur == Deur::pulseaudio && pipewire) w.latentie = FRAGMENT_PULSE / w.rate;
    return w;
}

bool staat_erin(const std::vector<Ingang>& lijst, const std::string& tekst)
{
    const std::string kern = zonder_index(tekst);
    return !kern.empty() &&
           std::any_of(lijst.begin(), lijst.end(), [&](const Ingang& i) { return zonder_index(i.second) == kern; });
}

std::size_t kies_na_wijziging(const std::vector<Ingang>& nieuw, const std::string& wens, const std::string& gemeten,
                              const std::string& bewaard)
{
    if (staat_erin(nieuw, wens)) return kies_ingang(nieuw, std::nullopt, wens);
    if (staat_erin(nieuw, gemeten)) return kies_ingang(nieuw, std::nullopt, gemeten);
    return kies_ingang(nieuw, std::nullopt, bewaard);
}

Verversen wanneer_verversen(bool meet, bool op_wens, bool standaarduitgang, bool loopback)
{
    if (standaarduitgang) return loopback ? Verversen::nu : Verversen::niet;
    return meet && op_wens ? Verversen::bij_openen : Verversen::nu;
}

std::string wens_bij_start(const std::vector<Ingang>& apparaten, std::optional<int> voorkeur,
                           const std::string& bewaard)
{
    if (voorkeur) {
        const auto it =
            std::find_if(apparaten.begin(), apparaten.end(), [&](const Ingang& i) { return i.first == *voorkeur; });
        return it == apparaten.end() ? std::string() : it->second;
    }
    if (staat_erin(apparaten, bewaard)) return apparaten[kies_ingang(apparaten, std::nullopt, bewaard)].second;
    const bool als_ingang = bewaard.find(':') != std::string::npos && bewaard.ends_with("]") &&
                            bewaard.find("  [") != std::string::npos && !zonder_index(bewaard).empty();
    return als_ingang ? bewaard : std::string();
}
