// Reading the program's JSON files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// The largest file and the deepest nesting a program's JSON file may have:
// far beyond what its own files hold, and small enough that neither reading
// nor copying the value can run out of memory or stack.
inline constexpr std::size_t JSON_GROOTTE_MAX = 1 << 20;
inline constexpr int JSON_DIEPTE_MAX = 64;

// A file that cannot be read as JSON: why (in words for the user) and on
// which line (0 when no line is to blame, such as an unreadable file).
// what(): "PATH: regel N: REASON".
class Jsonfout : public std::runtime_error {
public:
    Jsonfout(const std::filesystem::path& pad, std::size_t regel, std::string reden);
    std::size_t regel;
    std::string reden;
};

// Reads a whole file as UTF-8 JSON, keeping the order of object members.
// Throws Jsonfout: an unreadable file or a folder, one larger than
// JSON_GROOTTE_MAX or nested deeper than JSON_DIEPTE_MAX, a byte-order mark,
// invalid UTF-8, bad JSON, a number too large for a double.
nlohmann::ordered_json lees_json(const std::filesystem::path& pad);
