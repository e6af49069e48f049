// The audio layer (PortAudio) as the rest of the program sees it at start.
#pragma once

#include <string>

#include <portaudio.h>

// Name of the audio layer, for the texts that mention it.
inline constexpr const char* GELUIDSBIBLIOTHEEK = "PortAudio";

// Initialises PortAudio with the ALSA and JACK libraries' own error printers
// silenced. True when the audio layer is available.
bool start_geluidsbibliotheek();

// While one exists, the audio layer's own diagnostics stay off the terminal:
// PortAudio writes lines such as "Expression 'ret' failed in ..." to the
// standard error stream when an ALSA open fails, and offers no hook to catch
// them. The program's own texts go to standard output and are not touched.
// Guards may overlap on several threads; the stream is back once the last
// one ends.
class Stilte {
public:
    Stilte();
    ~Stilte();
    Stilte(const Stilte&) = delete;
    Stilte& operator=(const Stilte&) = delete;
};

// Prints every device of the audio layer as a table on standard output, an
// input with its key; with json, the inputs as a JSON array.
void toon_apparaten(bool json = false);
