// The audio layer on Windows: WASAPI, DirectSound and MME print nothing on the
// standard error stream (PortAudio's own debug output is built out), so there
// is nothing to silence and nothing to let go of; the audio thread needs COM.
#include "audio/geluidsbibliotheek.h"
#include "audio/platform.h"

#include <objbase.h>

void stil_audiosystemen() {}

void na_audiostart() {}

// Windows has no PulseAudio server; WASAPI gives its endpoints their own names.
std::map<std::string, std::string> bronnen_op_naam() { return {}; }

// WASAPI's objects are COM objects, and real Windows refuses them on a thread
// without COM. The multi-threaded apartment needs no message loop on this
// thread; PortAudio's own CoInitialize in Pa_Initialize then answers
// RPC_E_CHANGED_MODE, which it accepts. Never undone: the thread lives as long
// as the process.
void draad_begint() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

// Windows has no PulseAudio server.
std::optional<Geluidsserver> vraag_geluidsserver() { return std::nullopt; }

Kanaalindeling deur_bron_indeling(bool) { return {}; }

Stilte::Stilte() = default;

Stilte::~Stilte() = default;
