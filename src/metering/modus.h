// The needle's ballistics modes and their names, as the settings file and the
// command line write them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class Modus { ppm, vu, peak };

struct Modusnaam {
    Modus modus;
    std::string_view naam;
};

// Every mode with its name: the one list the names come from.
inline constexpr std::array<Modusnaam, 3> MODI{{{Modus::ppm, "ppm"}, {Modus::vu, "vu"}, {Modus::peak, "peak"}}};

const char* modus_naam(Modus m);

// The mode of that exact name; none for any other text.
std::optional<Modus> modus_uit_naam(std::string_view naam);
