// The command line read into a run: which run (the window, one without a
// window, the device list, the analysis of files, the help) and its choices.
// Options go anywhere among the files, the last of a repeated option counts,
// and "--" ends the options: every word after it is a file. An option that
// does not apply to the run asked for is refused, with one Dutch line that
// names it.
#pragma once

#include <string>
#include <vector>

#include "app/analyse_opdracht.h"
#include "app/startkeuzes.h"

enum class Soort { venster, zonder_venster, lijst, analyse, hulp, fout };

struct Opdracht {
    Soort soort = Soort::venster;
    Startkeuzes keuzes;     // the window or a run without one
    Analyseverzoek analyse; // --analyse
    std::string fout;       // Soort::fout: why the command line is refused, one line without "fout: "
    std::string hulp;       // the usage, for --help and under an error
};

// args: the command line with the program's name first, UTF-8.
Opdracht lees_opdrachtregel(const std::vector<std::string>& args);
