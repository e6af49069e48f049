// The audio layer (PortAudio) as the rest of the program sees it at start.
#pragma once

// Name of the audio layer, for the texts that mention it.
inline constexpr const char* AUDIOLAAG = "PortAudio";

// Initialises PortAudio with the ALSA and JACK libraries' own error printers
// silenced. True when the audio layer is available.
bool start_audiolaag();

// Prints every device of the audio layer as a table on standard output.
void toon_apparaten();
