// The inputs the audio layer offers today, each with its key. On the audio
// thread (every PortAudio call is made there), or before it starts (--list).
#pragma once

#include <string>
#include <vector>

#include <portaudio.h>

#include "audio/keuze.h"

// The host API's short name in a key: "alsa", "jack", "pulse", "wasapi", …
std::string host_api_kort(const PaHostApiInfo* host);

// Every device with an input, in device order, named as the desktop names it.
std::vector<Ingang> lees_ingangen();
