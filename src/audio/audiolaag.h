// The audio layer (PortAudio) as the rest of the program sees it at start.
#pragma once

#include <string>

#include <portaudio.h>

// Name of the audio layer, for the texts that mention it.
inline constexpr const char* AUDIOLAAG = "PortAudio";

// Initialises PortAudio with the ALSA and JACK libraries' own error printers
// silenced. True when the audio layer is available.
bool start_audiolaag();

// The audio layer's description of a failure, with the host API's own text
// where PortAudio has one.
std::string pa_fouttekst(PaError e);

// Prints every device of the audio layer as a table on standard output.
void toon_apparaten();
