// Rules for the input list: the text of an entry and which entry is chosen at
// start. Pure functions, so they are tested without a sound card.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One entry of the input list: the audio layer's device index and its text.
using Ingang = std::pair<int, std::string>;

// "{index}: {name}  [{host API}]"
std::string ingang_tekst(int index, const std::string& naam, const std::string& host_api);

// The text after its first ":" (the whole text without one), trimmed: the
// device name and host API without the device index.
std::string zonder_index(const std::string& tekst);

// Position of the entry to select: the entry of --device when given (the first
// when that index has no entry), else the entry whose text equals the saved
// text, else the first entry equal to it without the index, else the first.
std::size_t kies_ingang(const std::vector<Ingang>& apparaten, std::optional<int> voorkeur, const std::string& bewaard);

// Channels of a capture stream: the device's maximum, kept within 1..2; with
// alle_kanalen (a host API that opens a device only with all of its
// channels, as WASAPI's shared mode does) the device's maximum, at least 1.
// The meter reads the first two either way.
int kanalen_voor(int max_invoer, bool alle_kanalen = false);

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
// the devices: the user's last choice (`wens`, an entry text, "" for none)
// when its device is there; else the entry measured until now (`gemeten`),
// when its device is still there; else the entry of the start rules for the
// saved text (the device indexes of --device mean nothing in a new list).
// Devices are compared by name and host API, as their indexes may change.
std::size_t kies_na_wijziging(const std::vector<Ingang>& nieuw, const std::string& wens, const std::string& gemeten,
                              const std::string& bewaard);

// Whether the entry `tekst` names the same device as some entry of `lijst`.
bool staat_erin(const std::vector<Ingang>& lijst, const std::string& tekst);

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

// The user's choice as the run starts, for kies_na_wijziging: the entry of
// --device (none when that index has no entry); else the entry the saved
// text names; else the saved text itself when it names a device by an entry
// text ("{index}: {name}  [{host API}]"), which is absent now and chosen
// when it comes; else none ("").
std::string wens_bij_start(const std::vector<Ingang>& apparaten, std::optional<int> voorkeur,
                           const std::string& bewaard);
