// --analyse: the files of the command line measured side by side, one
// thread per core (or -j N), without a window and without an audio device.
// A progress bar goes to standard error while that is a terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The names --target takes, and "eigen": the settings file's own target.
const std::vector<std::string>& analyse_doelnamen();

// The target's own name for one of analyse_doelnamen(): "ebu" is "EBU R128".
std::string doel_van_opdrachtnaam(const std::string& naam);

struct Analyseverzoek {
    std::vector<std::string> bestanden;       // UTF-8, as given
    std::optional<std::string> doel;          // one of analyse_doelnamen(); else the saved choice
    bool json = false;                        // one JSON document instead of the table
    bool rapport = false;                     // a PNG report per file
    std::optional<std::filesystem::path> log; // CSV lines per file
    std::optional<int> taken;                 // files measured at once; else one per core
    std::optional<int> spoor;                 // the audio track of each file, from 1; else the first
};

// Exit statuses.
inline constexpr int ANALYSE_GOED = 0;       // every file measured, and each meets the target
inline constexpr int ANALYSE_ONLEESBAAR = 1; // a file could not be read (this one wins)
inline constexpr int ANALYSE_GEBRUIK = 2;    // the request cannot be carried out as given
inline constexpr int ANALYSE_MIST_DOEL = 3;  // a file misses its target

// Measures the files, prints the table or the JSON document on standard
// output and the failures on standard error, and returns the exit status.
// argc and argv go to the toolkit, which draws the reports without a display.
int voer_analyse_uit(const Analyseverzoek& verzoek, int argc, char** argv);
