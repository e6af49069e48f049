// Rules for the input list: an input's identity, the text of an entry and
// which entry is chosen. Pure functions, so they are tested without a sound
// card.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "metering/kanaalindeling.h"

// One input as the audio layer lists it today.
struct Ingang {
    // The audio layer's device index: a position in today's list, nothing
    // more. It changes when devices come or go and when a server restarts.
    int index = -1;
    // Who the input is, the same across re-reads of the list, server
    // restarts and renumbering: "{host API}:{device}", such as "alsa:pipewire",
    // "jack:system" or "pulse:fm.monitor" (the monitor names the sink it
    // listens to). A second device of the same name and host API gets "#2".
    // It is what is saved, logged, labelled and compared.
    std::string sleutel;
    std::string naam;     // as the desktop names it
    std::string host_api; // the host API's own name
    int kanalen = 0;      // input channels the device offers
};

// "{host API}:{device}" from the host API's short name.
std::string ingang_sleutel(const std::string& host_api_kort, const std::string& apparaat);

// Gives the second and later inputs that share a key "#2", "#3", … in list order.
void maak_sleutels_uniek(std::vector<Ingang>& lijst);

// The entry's text in the list: "{index}: {name}  [{host API}]".
std::string ingang_tekst(const Ingang& ingang);
std::string ingang_tekst(int index, const std::string& naam, const std::string& host_api);

// The text after its first ":" (the whole text without one), trimmed: the
// device name and host API without the device index.
std::string zonder_index(const std::string& tekst);

// The input without its position: "{name}  [{host API}]", for texts a person reads.
std::string ingang_omschrijving(const Ingang& ingang);

// Whether `gevraagd` names this input: its key, or an entry text as earlier
// versions saved it ("{index}: {name}  [{host API}]"), whose index is not
// compared.
bool noemt(const Ingang& ingang, const std::string& gevraagd);

// The position of the input that `gevraagd` names: a decimal number is a
// device index of today's list (--device), anything else a key or an entry
// text as noemt() reads it.
std::optional<std::size_t> zoek_ingang(const std::vector<Ingang>& lijst, const std::string& gevraagd);

// Whether `tekst` is a device index as --device takes one: decimal digits.
bool is_index(const std::string& tekst);
// Whether `tekst` has the form of a key: a host API's short name in small
// letters, ":", a device.
bool is_sleutel(const std::string& tekst);

// Position of the entry to select: the entry of --device when given (the
// first when it names no entry), else the entry the saved text names, else
// the first.
std::size_t kies_ingang(const std::vector<Ingang>& apparaten, const std::optional<std::string>& voorkeur,
                        const std::string& bewaard);

// Channels of a capture stream: the device's maximum, kept within 1..2; with
// alle_kanalen (a host API that opens a device only with all of its
// channels, as WASAPI's shared mode does) the device's maximum, at least 1.
// The meter reads the first two either way.
int kanalen_voor(int max_invoer, bool alle_kanalen = false);

// The layout of a capture stream of `kanalen` columns through ALSA's door to a
// sound server: ALSA's own channel order (4: FL FR RL RR; 5: and FC; 6: and
// LFE; 8: and SL SR, the rear pair then the back surrounds beside the sides),
// into which the server maps its source's channels. Empty for a count that
// ALSA gives no such order here.
Kanaalindeling alsa_deur_indeling(int kanalen);

// Channels to open a door to a sound server with, so that the server hands
// over its source as it is rather than folded into two: the source's count
// when ALSA has an order for it (alsa_deur_indeling), else two.
int deur_kanalen(int bron_kanalen);

// The device's default rate truncated to whole hertz.
int rate_voor(double standaard_rate);

// The sound server (PulseAudio's, also PipeWire's) behind a device.
struct Geluidsserver {
    int rate = 0;          // its rate: PipeWire's graph rate, PulseAudio's default
    bool pipewire = false; // PipeWire's PulseAudio server answered
};
// How a device sits in front of a sound server.
enum class Deur {
    geen,       // no server behind it, or JACK's own host API (whose period rules)
    alsa_pulse, // ALSA's "pulse" or "pipewire" device: its default rate is ALSA's, not the server's
    alsa_jack,  // ALSA's "jack" device: the JACK server's rate, delivered in its periods
    pulseaudio, // a device of PortAudio's PulseAudio host API: its default rate is the server's
};
// How a capture stream of 256-frame blocks opens.
struct Openwijze {
    int rate = 0;         // Hz
    double latentie = 0.; // s, the input latency asked for
};
// `standaard_rate`, `standaard_latentie`: the device's default rate and low
// input latency; `server`: the server behind it, when one answered.
Openwijze openwijze_voor(double standaard_rate, double standaard_latentie, Deur deur,
                         const std::optional<Geluidsserver>& server);

// The entry to select once the list has been read again after a change of
// the devices: the user's choice (`wens`, a key or an old entry text, "" for
// none) when its input is there; else the input measured until now
// (`gemeten`, its key) when it is still there; else the entry of the start
// rules for the saved text.
std::size_t kies_na_wijziging(const std::vector<Ingang>& nieuw, const std::string& wens, const std::string& gemeten,
                              const std::string& bewaard);

// Whether some entry of `lijst` is the input that `gevraagd` names.
bool staat_erin(const std::vector<Ingang>& lijst, const std::string& gevraagd);

// The entry that an open stream measures: the entry of the device it opened
// (`apparaat`, a device index), which with --loopback need not be the entry
// chosen (`gekozen`): the loopback device of the default output measures for
// an input that cannot loop back. `gekozen` when no entry has that device.
// Its name and key are what the log, the report, the metrics and the
// settings give, so that they name what was measured.
std::size_t gemeten_ingang(const std::vector<Ingang>& lijst, std::size_t gekozen, int apparaat);

// What the settings file saves as the input once the list has been read: the
// user's choice (`wens`: a key, or an entry text of earlier versions) while
// its input is away and a stand-in is measured, else the key of the entry
// measured (`gemeten`); the saved text (`bewaard`) when the list is empty
// and the user chose nothing.
std::string te_bewaren_ingang(const std::vector<Ingang>& lijst, std::size_t gemeten, const std::string& wens,
                              const std::string& bewaard);

// When a changed device list is read again. Reading it means closing every
// stream (PortAudio learns of devices only through Pa_Terminate and
// Pa_Initialize), so a measurement that runs on the user's choice is not
// interrupted for it: the list is read when the user next opens it, or when
// that measurement stops by itself.
enum class Verversen {
    nu,         // now: nothing measures, or only a stand-in for the user's choice
    bij_openen, // when the user opens the list, or the measurement falls silent
    niet,       // the change means nothing here
};
// `meet`: a stream runs and delivers blocks; `op_wens`: it measures the
// user's choice (or what the start rules chose, while the user made none);
// `standaarduitgang`: the change is a new default output rather than a device
// that came or went; `loopback`: the meter measures the default output.
Verversen wanneer_verversen(bool meet, bool op_wens, bool standaarduitgang, bool loopback);

// The user's choice as the run starts, for kies_na_wijziging: the key of the
// entry --device names; a key given to --device that names no entry now is
// kept, to be chosen when its input comes (a number of no entry is no
// choice, since numbers mean nothing in a later list); else the key of the
// entry the saved text names; else the saved text itself when it names an
// input (a key, or an entry text of earlier versions), chosen when it comes;
// else none ("").
std::string wens_bij_start(const std::vector<Ingang>& apparaten, const std::optional<std::string>& voorkeur,
                           const std::string& bewaard);
