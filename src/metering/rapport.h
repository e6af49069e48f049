// The loudness report's figures and verdict: what a programme measured
// against its target, in the program's words, for a picture that is read
// without the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "metering/doel.h"
#include "metering/luidheid.h"

struct Rapportgegevens {
    Luidheidwaarden waarden;            // as of the report
    std::optional<double> hoogste_kort; // the highest short-term loudness
    Doel doel;
    std::string ingang;       // the input's name, or the file's
    std::int64_t begin_s = 0; // since 1970 UTC, or since the file's start
    std::int64_t eind_s = 0;
    int verschuiving_begin = 0; // the local time's offset from UTC at each, s
    int verschuiving_eind = 0;
    // The run was a file measured in programme time, not a live input on
    // the wall clock.
    bool programmatijd = false;
};

// Whether the programme meets its target: an integrated loudness within the
// tolerance and a true peak below the ceiling. None when there is nothing to
// judge (no integrated loudness).
std::optional<bool> voldoet(const Rapportgegevens& r);

// The reasons it does not, in Dutch; empty when it does.
std::vector<std::string> redenen(const Rapportgegevens& r);

// The figures as label and value, in the order they are shown.
std::vector<std::pair<std::string, std::string>> rapport_cijfers(const Rapportgegevens& r);

// "1 u 02 min 05 s", "4 min 10 s", "12 s".
std::string duur_tekst(std::int64_t seconden);
