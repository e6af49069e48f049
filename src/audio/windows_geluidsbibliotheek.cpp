// The audio layer on Windows: WASAPI, DirectSound and MME print nothing on the
// standard error stream (PortAudio's own debug output is built out), so there
// is nothing to silence and nothing to let go of.
#include "audio/geluidsbibliotheek.h"
#include "audio/platform.h"

void stil_audiosystemen() {}

void na_audiostart() {}

Stilte::Stilte() = default;

Stilte::~Stilte() = default;
