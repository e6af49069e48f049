// What --analyse prints: a table with one row per file, or one JSON document
// for scripts. Numbers always with a decimal point.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/analyse.h"

// One file on the command line: its measurement, or why it could not be read.
struct Uitkomst {
    std::string naam; // as shown (pad_tekst): valid UTF-8, control characters escaped
    std::variant<Analyse, std::string> uitslag;
};

// "voldoet", "voldoet niet", "niets gemeten".
std::string oordeel_tekst(const Analyse& a);

std::string analyse_tabel(const std::vector<Uitkomst>& uitkomsten, const Doel& doel);
std::string analyse_json(const std::vector<Uitkomst>& uitkomsten, const Doel& doel);
