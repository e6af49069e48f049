#include "audio/keuze.h"

#include <algorithm>
#include <cmath>

std::string ingang_sleutel(const std::string& host_api_kort, const std::string& apparaat)
{
    return host_api_kort + ":" + apparaat;
}

void maak_sleutels_uniek(std::vector<Ingang>& lijst)
{
    for (std::size_t i = 0; i < lijst.size(); ++i) {
        int eerder = 0;
        for (std::size_t j = 0; j < i; ++j) {
            if (lijst[j].sleutel.starts_with(lijst[i].sleutel) &&
                (lijst[j].sleutel.size() == lijst[i].sleutel.size() ||
                 lijst[j].sleutel.compare(lijst[i].sleutel.size(), 1, "#") == 0))
                ++eerder;
        }
        if (eerder > 0) lijst[i].sleutel += "#" + std::to_string(eerder + 1);
    }
}

std::string ingang_tekst(int index, const std::string& naam, const std::string& host_api)
{
    return std::to_string(index) + ": " + naam + "  [" + host_api + "]";
}

std::string ingang_tekst(const Ingang& ingang) { return ingang_tekst(ingang.index, ingang.naam, ingang.host_api); }

std::string ingang_omschrijving(const Ingang& ingang) { return ingang.naam + "  [" + ingang.host_api + "]"; }

std::string zonder_index(const std::string& tekst)
{
    const auto dubbelepunt = tekst.find(':');
    const std::string rest = dubbelepunt == std::string::npos ? tekst : tekst.substr(dubbelepunt + 1);
    const char* wit = " \t\n\r\f\v";
    const auto begin = rest.find_first_not_of(wit);
    if (begin == std::string::npos) return {};
    return rest.substr(begin, rest.find_last_not_of(wit) - begin + 1);
}

bool is_index(const std::string& tekst)
{
    return !tekst.empty() && tekst.size() <= 9 &&
           std::all_of(tekst.begin(), tekst.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// An entry text as earlier versions saved it: "{index}: {name}  [{host API}]".
bool is_oude_tekst(const std::string& tekst)
{
    const auto dubbelepunt = tekst.find(':');
    return dubbelepunt != std::string::npos && is_index(tekst.substr(0, dubbelepunt)) && tekst.ends_with("]") &&
           tekst.find("  [") != std::string::npos && !zonder_index(tekst).empty();
}

} // namespace

bool is_sleutel(const std::string& tekst)
{
    const auto dubbelepunt = tekst.find(':');
    if (dubbelepunt == 0 || dubbelepunt == std::string::npos || dubbelepunt + 1 == tekst.size()) return false;
    return std::all_of(tekst.begin(), tekst.begin() + static_cast<std::ptrdiff_t>(dubbelepunt),
                       [](char c) { return c >= 'a' && c <= 'z'; });
}

bool noemt(const Ingang& ingang, const std::string& gevraagd)
{
    if (gevraagd.empty()) return false;
    if (gevraagd == ingang.sleutel) return true;
    return is_oude_tekst(gevraagd) && zonder_index(gevraagd) == ingang_omschrijving(ingang);
}

std::optional<std::size_t> zoek_ingang(const std::vector<Ingang>& lijst, const std::string& gevraagd)
{
    const std::optional<long> index = is_index(gevraagd) ? std::optional(std::stol(gevraagd)) : std::nullopt;
    for (std::size_t i = 0; i < lijst.size(); ++i) {
        if (index ? lijst[i].index == *index : noemt(lijst[i], gevraagd)) return i;
    }
    return std::nullopt;
}

std::size_t kies_ingang(const std::vector<Ingang>& apparaten, const std::optional<std::string>& voorkeur,
                        const std::string& bewaard)
{
    if (voorkeur) return zoek_ingang(apparaten, *voorkeur).value_or(0);
    if (is_index(bewaard)) return 0;
    return zoek_ingang(apparaten, bewaard).value_or(0);
}

int kanalen_voor(int max_invoer, bool alle_kanalen)
{
    return alle_kanalen ? std::max(max_invoer, 1) : std::clamp(max_invoer, 1, 2);
}

Kanaalindeling alsa_deur_indeling(int kanalen)
{
    using enum Kanaalrol;
    switch (kanalen) {
    case 4:
        return {voor, voor, achter, achter};
    case 5:
        return {voor, voor, achter, achter, voor};
    case 6:
        return {voor, voor, achter, achter, voor, lfe};
    case 8:
        return {voor, voor, achter, achter, voor, lfe, zij, zij};
    default:
        return {};
    }
}

int deur_kanalen(int bron_kanalen) { return alsa_deur_indeling(bron_kanalen).empty() ? 2 : bron_kanalen; }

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

bool staat_erin(const std::vector<Ingang>& lijst, const std::string& gevraagd)
{
    return !is_index(gevraagd) && zoek_ingang(lijst, gevraagd).has_value();
}

std::size_t gemeten_ingang(const std::vector<Ingang>& lijst, std::size_t gekozen, int apparaat)
{
    const auto gemeten = std::find_if(lijst.begin(), lijst.end(), [&](const Ingang& i) { return i.index == apparaat; });
    return gemeten == lijst.end() ? gekozen : static_cast<std::size_t>(gemeten - lijst.begin());
}

std::string te_bewaren_ingang(const std::vector<Ingang>& lijst, std::size_t gemeten, const std::string& wens,
                              const std::string& bewaard)
{
    if (!wens.empty() && !staat_erin(lijst, wens)) return wens;
    if (gemeten < lijst.size()) return lijst[gemeten].sleutel;
    return wens.empty() ? bewaard : wens;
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

std::string wens_bij_start(const std::vector<Ingang>& apparaten, const std::optional<std::string>& voorkeur,
                           const std::string& bewaard)
{
    if (voorkeur) {
        if (const auto positie = zoek_ingang(apparaten, *voorkeur)) return apparaten[*positie].sleutel;
        return is_sleutel(*voorkeur) ? *voorkeur : std::string();
    }
    if (staat_erin(apparaten, bewaard)) return apparaten[kies_ingang(apparaten, std::nullopt, bewaard)].sleutel;
    return is_sleutel(bewaard) || is_oude_tekst(bewaard) ? bewaard : std::string();
}
