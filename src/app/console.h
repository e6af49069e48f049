// What the command line looks like to the program on each platform: its
// arguments as UTF-8, where its printed lines go, and how to get the audio
// layer. A window program on Windows has no console of its own, and Windows
// hands main its arguments in the ANSI code page.
#pragma once

#include <string>
#include <vector>

// While one exists, standard output and standard error reach the console the
// program was started from, in UTF-8, when they have no place of their own
// (a file or a pipe). On Windows an attached process ends with its console
// (closing it, Ctrl+C there), so the window lets go of it before it shows;
// the console's own code page comes back then. Started by korvel-meter.com,
// the streams are its pipes, and letting go closes them and tells it so: the
// prompt comes back while the window stays. Elsewhere it does nothing.
class Console {
public:
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Lets go of the console; later output goes nowhere.
    void maak_los();

private:
    // Only Windows has a console to let go of.
    [[maybe_unused]] bool gekoppeld = false;
    [[maybe_unused]] unsigned oude_codetabel = 0;
    // korvel-meter.com's event, set when the program lets go.
    [[maybe_unused]] void* loslaat_teken = nullptr;
};

// The command line's arguments, the program's name first, in UTF-8.
std::vector<std::string> argumenten(int argc, char** argv);

// How to get the audio library when it is missing, for the "--list" line.
const char* geluidsbibliotheek_hint();
