// The command line on Linux: the standard streams are always there, and the
// arguments come in the locale's encoding, UTF-8 on any current system.
#include "app/console.h"

Console::Console() = default;

Console::~Console() = default;

void Console::maak_los() {}

std::vector<std::string> argumenten(int argc, char** argv) { return {argv, argv + argc}; }

const char* geluidsbibliotheek_hint()
{
    return "installeer het pakket libportaudio2 (Debian: apt-get install libportaudio2)";
}
