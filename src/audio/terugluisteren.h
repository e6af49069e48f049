// Loopback: measuring what goes to the output instead of an input.
// On Linux, PulseAudio and PipeWire do it for the whole process through
// environment variables that must be set before the audio layer starts; on
// JACK a follower of our own (linux_jack_volger.h) mirrors what feeds the playback
// ports onto the meter's capture ports. On Windows, WASAPI lists every output
// endpoint a second time as a loopback input, and an input that cannot loop
// back is measured through the loopback device of the default output; a
// loopback device plays silence of our own while it is measured
// (stille_uitgang.h). The rules are here; what
// each platform finds is in linux_terugluisteren.cpp and windows_terugluisteren.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

// With --loopback, before the audio layer starts (before Pa_Initialize):
// records of the process through PulseAudio take the monitor of the default
// output (PULSE_SOURCE), and through PipeWire capture the default output
// (stream.capture.sink in PIPEWIRE_PROPS). A PULSE_SOURCE the user set is kept:
// it names the source they want, such as another output's monitor. A
// PIPEWIRE_PROPS of the user's own gets the capture setting added unless it
// sets stream.capture.sink itself. Called again (before the audio layer
// starts anew) it follows a new default output, unless the user set
// PULSE_SOURCE. Does nothing on Windows.
void bereid_terugluisteren_voor();

// PIPEWIRE_PROPS with the capture of the default output added to what was
// there: "" or a "{ ... }" object without stream.capture.sink gets it; any
// other text is returned unchanged.
std::string pipewire_props_met_uitgang(const std::string& bestaand);

// What a PortAudio device reaches on the Linux side, for loopback.
enum class Route { pulse, pipewire, jack, geen };

// The route of an ALSA device name ("pulse", "pipewire", "jack"), following a
// name whose ALSA definition is one of those plugins (such as "default" on a
// PipeWire desktop); `alsa_soort` gives that definition's plugin type.
Route alsa_route(const std::string& naam, const std::string& alsa_soort);

// The loopback settings in effect make the route capture the output. The
// environment values are passed in: PULSE_SOURCE naming a monitor, PIPEWIRE_PROPS
// with stream.capture.sink true, a running JACK follower.
bool route_meet_uitgang(Route r, const std::string& pulse_source, const std::string& pipewire_props, bool volger);

// The end of the status text of an open stream with --loopback.
std::string terugluister_tekst(bool meet_uitgang);

// A WASAPI device as the loopback rules see it: the endpoint it reaches (its
// endpoint ID; empty when unknown) and what it is. An output endpoint shows
// twice: as an output device and as its loopback device, an input.
struct WasapiApparaat {
    enum class Soort { ingang, terugluister, uitgang };
    int apparaat = -1;
    std::string eindpunt;
    Soort soort = Soort::ingang;
};

// Why a capture device was chosen, as far as --loopback cares.
enum class Keuzegrond {
    opdrachtregel, // named with --device: measured itself, whatever it is
    gebruiker,     // picked in the list during this run
    start,         // by the start rules: the saved input, else the list's first entry
};

// The device whose stream measures the output for the chosen capture device
// `gekozen`, with --loopback. The default output endpoint is measured through
// its loopback device, which is `standaard` (the system's default now) when a
// loopback device of it is listed, else `standaard_bij_start` (the default
// when the audio layer started). An input that cannot loop back gives way to
// it: a WASAPI input, and every input of MME, DirectSound and WDM-KS (these
// are not in `lijst`, which holds the WASAPI devices; MME comes first in
// PortAudio's list, so on a PC with a microphone its "Microsoft Sound Mapper
// - Input" is the first entry a fresh start meets). So does a loopback device
// of another endpoint that the start rules chose: on a PC without a
// microphone the first entry is the first output's loopback device, and a
// saved one may be the default output of an earlier run. A loopback device
// the user picked in the list measures its own endpoint; a device named with
// --device is measured itself, as is any input when neither loopback device
// is listed, and an output device.
int wasapi_terugluister_keuze(const std::vector<WasapiApparaat>& lijst, int gekozen, Keuzegrond grond,
                              const std::string& standaard, const std::string& standaard_bij_start);

// The output device that must play while capture device `opname` runs, or -1:
// WASAPI hands a loopback capture no blocks while nothing plays on its
// endpoint, so a loopback device needs the output device of its endpoint.
int wasapi_stille_uitgang(const std::vector<WasapiApparaat>& lijst, int opname);

// The output device on which silence plays while a capture stream of
// PortAudio device `opname` runs (stille_uitgang.h), or -1 (paNoDevice): on
// Windows for every WASAPI loopback device, whether --loopback chose it or
// the user did from the list; never on Linux, whose servers deliver blocks of
// silence while nothing plays. Asks the audio layer and the system as they
// are now: on the audio thread.
int stille_uitgang_voor(int opname);

// With --loopback: what every capture device measures. Built after the audio
// layer started and before the first open; afterwards only read. On Windows
// its questions read the audio layer and the system's default output as they
// are at that moment: ask them on the audio thread. On Linux it owns the JACK
// follower, which runs as long as this lives.
class Terugluisteren {
public:
    Terugluisteren();
    ~Terugluisteren();
    Terugluisteren(const Terugluisteren&) = delete;
    Terugluisteren& operator=(const Terugluisteren&) = delete;

    // The PortAudio device to open for the chosen capture device `apparaat`.
    int te_openen(int apparaat, Keuzegrond grond) const;
    // The same, where only a device named with --device is told apart
    // (`uitdrukkelijk`): any other choice counts as the user's.
    int te_openen(int apparaat, bool uitdrukkelijk) const
    {
        return te_openen(apparaat, uitdrukkelijk ? Keuzegrond::opdrachtregel : Keuzegrond::gebruiker);
    }
    // The capture stream of `apparaat` (as te_openen gives it) measures the output.
    bool meet_uitgang(int apparaat) const;

private:
    struct Staat; // what the platform found
    std::unique_ptr<Staat> staat;
};
