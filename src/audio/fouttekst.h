// The text of a failed PortAudio call, with the cause in the user's words
// where the host API tells it: a device held by another program, a device
// that is gone, a device the user may not open.
#pragma once

#include <optional>
#include <string>

#include <portaudio.h>

// PortAudio's last host error: which host API, its own code and text.
struct Hostfout {
    PaHostApiTypeId api = paInDevelopment;
    long code = 0;
    std::string tekst;
    bool operator==(const Hostfout&) const = default;
};

Hostfout laatste_hostfout();

// The cause behind a host API's error code, in Dutch; empty when the code
// says nothing the user can act on. WASAPI gives HRESULTs, ALSA negative errno
// values.
std::optional<std::string> oorzaak(PaHostApiTypeId api, long code);

// Whether failure `e` of an open of a device of host API `api`, with host
// error `code` from that open (0 for none), says that the devices PortAudio
// found are out of date, so that only the list read anew can open the device
// again. On WASAPI: an invalidated device (Microsoft names a changed stream
// format among its causes, besides a driver or endpoint that went and came
// back), an audio service that was not running (it restarts after a resume
// from sleep), and a rate, channel count or format refused, which in shared
// mode means the mix format changed since PortAudio read it. A device in
// another program's exclusive use opens again as it is, once that program
// lets go.
bool vraagt_nieuwe_lijst(PaError e, PaHostApiTypeId api, long code);

// The text of failure `e` of a call made when PortAudio's last host error was
// `voor`. PortAudio keeps its last host error until the next one, and many
// host failures come back as a plain code ("Invalid device"), so the host's
// cause counts when the call changed it, or when it is the one of the last
// failure with the same code (the same failure again). Audio thread only.
std::string pa_fouttekst(PaError e, const Hostfout& voor);

// The text of failure `e` in Dutch: its cause as far as PortAudio's code tells
// it (a busy ALSA device and a JACK server that went away are both
// paDeviceUnavailable), with the host API's own text for a host error.
std::string pa_fouttekst(PaError e);
