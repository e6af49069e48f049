// Silence on an output while a capture records what that output plays.
// WASAPI hands a loopback capture no blocks at all while nothing plays on its
// endpoint, so on an idle desktop the watchdog would take the capture for
// lost. A stream of silence of our own on that endpoint, in shared mode, keeps
// the endpoint playing: it opens before the capture and closes after it, and
// it mixes nothing audible into what others play there, the tone included.
// Everything here runs on the audio thread (audiodraad.h).
#pragma once

#include <portaudio.h>

class StilleUitgang {
public:
    // Opens and starts a stream of silence on output device `uitgang`, with
    // all of its channels at its own rate. Nothing with paNoDevice; a failure
    // leaves it empty, and the capture goes on without it.
    explicit StilleUitgang(PaDeviceIndex uitgang);
    // Ends and closes the stream, unless it was handed to a capture stream.
    ~StilleUitgang();
    StilleUitgang(const StilleUitgang&) = delete;
    StilleUitgang& operator=(const StilleUitgang&) = delete;

    bool speelt() const { return stream != nullptr; }

    // The capture stream `opname` has opened: the silence now plays as long as
    // it does, and closes right after it (na_sluiten).
    void blijf_bij(PaStream* opname);

private:
    PaStream* stream = nullptr;
};

// Right after capture stream `opname` was closed: ends and closes the
// silence that played for it, if any.
void na_sluiten(PaStream* opname);
