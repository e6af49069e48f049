// What the audio layer needs from the platform's own audio systems below
// PortAudio. Each platform has files of its own (linux_*.cpp: ALSA, JACK,
// PulseAudio; windows_*.cpp: WASAPI), and the build picks them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <portaudio.h>

#include "audio/keuze.h"
#include "metering/kanaalindeling.h"

// Before the audio layer starts: the systems below it print nothing of their own.
void stil_audiosystemen();

// Right after the audio layer started: lets go of what only its first probe needed.
void na_audiostart();

// First thing on the audio thread, for the rest of its life: what the
// platform's audio systems need of a thread that calls them.
void draad_begint();

// The names the desktop's sound settings show for the sound server's inputs
// (PulseAudio's, also PipeWire's: a source's description, such as "Monitor
// of …" for the monitor of an output), by the server's own names, which are
// the names of PortAudio's PulseAudio devices. Empty where there is no such
// server. On the audio thread, while the list is read.
std::map<std::string, std::string> bronnen_op_naam();

// The layout of the channels of `stream`, just opened with all the channels
// of PortAudio device `apparaat`, as its host hands them: the speaker mask of
// a WASAPI stream's format; the channel map of a source of the PulseAudio
// host API (which records in the source's own map with all its channels).
// Empty when the host names none. On the audio thread.
Kanaalindeling kanaalindeling_van(PaStream* stream, int apparaat);

// The channels of what a door to the sound server records, in the server's
// own map: its default source, or with --loopback (`uitgang`) the monitor of
// its default output. Empty when no server answers (or the platform has
// none). On the audio thread.
Kanaalindeling deur_bron_indeling(bool uitgang);

// The PulseAudio server that this process's PulseAudio clients reach (also
// PipeWire's): its rate and whether it is PipeWire's. Empty when none answers
// within about two seconds (or the platform has none); never starts one. On
// the audio thread.
std::optional<Geluidsserver> vraag_geluidsserver();

// What changed among the platform's audio devices.
enum class Apparaatwijziging {
    lijst,            // a device or a sound server came or went
    standaarduitgang, // the default output, which --loopback measures, changed
};

// A watch on the platform's audio devices, through the platform's own
// notifications (no polling). While it exists, `gemeld` is called for every
// change on a thread of the platform's, never the audio thread; it only
// queues work. Once the watch is destroyed no call is under way or to come.
// Null when the platform's notifications cannot be had.
class Apparatenwacht {
public:
    virtual ~Apparatenwacht() = default;
};
std::unique_ptr<Apparatenwacht> bewaak_apparaten(std::function<void(Apparaatwijziging)> gemeld);
