// Placeholder until capture lands.
#include "audio/audiolaag.h"

#include <portaudio.h>

bool start_audiolaag() { return Pa_Initialize() == paNoError; }
void toon_apparaten() {}
