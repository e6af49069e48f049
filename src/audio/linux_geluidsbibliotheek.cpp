// The audio layer on Linux: ALSA and JACK print their probe failures on the
// standard error stream, and so does PortAudio's ALSA host API.
#include "audio/geluidsbibliotheek.h"
#include "audio/platform.h"

#include <atomic>
#include <cstdio>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <unistd.h>

namespace {

// ALSA and JACK report every device they fail to probe on stderr; the program
// says what matters in its own texts.
void alsa_stil(const char*, int, const char*, int, const char*, ...) {}
void jack_stil(const char*) {}
void portaudio_stil(const char*) {}

// Where the standard error stream points when the first guard starts, and
// the null device: both opened once.
struct Uitvoeren {
    int echt = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    int nergens = open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool bruikbaar() const { return echt >= 0 && nergens >= 0; }
};

const Uitvoeren& uitvoeren()
{
    static const Uitvoeren u;
    return u;
}

std::atomic<int> stil_diepte{0};

} // namespace

// PortAudio's own printer of its diagnostics ("Expression '…' failed in
// '…/pa_linux_alsa.c'"), which its ALSA host API calls on any thread, also
// while a stream runs and its sound server goes away. Part of the library
// this build links statically, though not of its public header.
extern "C" void PaUtil_SetDebugPrintFunction(void (*terugroep)(const char*));

void stil_audiosystemen()
{
    PaUtil_SetDebugPrintFunction(portaudio_stil);
    snd_lib_error_set_handler(alsa_stil);
    jack_set_error_function(jack_stil);
    jack_set_info_function(jack_stil);
}

// ALSA, JACK and PulseAudio ask nothing of the threads that call them.
void draad_begint() {}

void na_audiostart()
{
    // Probing ALSA's devices loads every plugin its configuration names, and
    // with them libraries such as libavcodec (for the a52 plugin): 10 MB that
    // stay resident for the whole run. Freeing the configuration lets ALSA
    // unload the plugins that no open device uses; an open reads it again.
    // No other thread uses ALSA yet.
    snd_config_update_free_global();
}

Stilte::Stilte()
{
    // Without a lock, a guard that starts while the last one is ending can
    // let a line through; the stream always ends up restored.
    const Uitvoeren& u = uitvoeren();
    if (stil_diepte.fetch_add(1) == 0 && u.bruikbaar()) {
        std::fflush(stderr);
        dup2(u.nergens, STDERR_FILENO);
    }
}

Stilte::~Stilte()
{
    const Uitvoeren& u = uitvoeren();
    if (stil_diepte.fetch_sub(1) == 1 && u.bruikbaar()) {
        std::fflush(stderr);
        dup2(u.echt, STDERR_FILENO);
    }
}
