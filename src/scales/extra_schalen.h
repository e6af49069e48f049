// The extra scales file "schalen.json".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The path of `naam` in the program folder when an entry (file or folder) of
// that name exists there, else in the resource folder, else nothing.
std::optional<std::filesystem::path> zoek_bestand(const std::string& naam);

// Merges the scales of "schalen.json" into SCHALEN; never fails outward. A
// file that cannot be loaded gives one line on standard output.
void laad_extra_schalen();
