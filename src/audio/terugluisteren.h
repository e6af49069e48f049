// Loopback on Linux: measuring what goes to the output instead of an input.
// PulseAudio and PipeWire do it for the whole process through environment
// variables that must be set before the audio layer starts; on JACK a follower
// of our own (jack_volger.h) mirrors what feeds the playback ports onto the
// meter's capture ports. On Windows the capture code asks WASAPI for its
// loopback setting itself; this file only answers what a stream measures.
#pragma once

#include <memory>
#include <string>
#include <vector>

class JackVolger;

// With --loopback, before the audio layer starts (before Pa_Initialize):
// records of the process through PulseAudio take the monitor of the default
// output (PULSE_SOURCE), and through PipeWire capture the default output
// (stream.capture.sink in PIPEWIRE_PROPS). A PULSE_SOURCE the user set is kept:
// it names the source they want, such as another output's monitor. A
// PIPEWIRE_PROPS of the user's own gets the capture setting added unless it
// sets stream.capture.sink itself. Does nothing on Windows.
void bereid_terugluisteren_voor();

// PIPEWIRE_PROPS with the capture of the default output added to what was
// there: "" or a "{ ... }" object without stream.capture.sink gets it; any
// other text is returned unchanged.
std::string pipewire_props_met_uitgang(const std::string& bestaand);

// What a PortAudio device reaches on the Linux side, for loopback.
enum class Route { pulse, pipewire, jack, wasapi, geen };

// The route of an ALSA device name ("pulse", "pipewire", "jack"), following a
// name whose ALSA definition is one of those plugins (such as "default" on a
// PipeWire desktop); `alsa_soort` gives that definition's plugin type.
Route alsa_route(const std::string& naam, const std::string& alsa_soort);

// The loopback settings in effect make the route capture the output. The
// environment values are passed in: PULSE_SOURCE naming a monitor, PIPEWIRE_PROPS
// with stream.capture.sink true, a running JACK follower. WASAPI always can.
bool route_meet_uitgang(Route r, const std::string& pulse_source, const std::string& pipewire_props, bool volger);

// The end of the status text of an open stream with --loopback.
std::string terugluister_tekst(bool meet_uitgang);

// With --loopback: what every capture device measures. Built on the GUI thread
// after the audio layer started and before the first open; afterwards only read,
// from any thread. Owns the JACK follower, which runs as long as this lives.
class Terugluisteren {
public:
    Terugluisteren();
    ~Terugluisteren();
    Terugluisteren(const Terugluisteren&) = delete;
    Terugluisteren& operator=(const Terugluisteren&) = delete;

    // The capture stream of this PortAudio device measures the output.
    bool meet_uitgang(int apparaat) const;

private:
    std::unique_ptr<JackVolger> volger;
    std::vector<Route> routes; // by device index
    std::string pulse_source, pipewire_props;
};
