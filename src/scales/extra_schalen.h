// The extra scales file "schalen.json".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scales/schalen.h"

// The path of `naam` in the first of `mappen` where a file or folder of that
// name exists, else nothing.
std::optional<std::filesystem::path> zoek_bestand(const std::string& naam,
                                                  const std::vector<std::filesystem::path>& mappen);

// Merges the scales of "schalen.json", found in `mappen`, into `schalen`;
// never fails outward. A file that cannot be loaded gives one line on
// standard output and adds nothing.
void laad_extra_schalen(Schalen& schalen, const std::vector<std::filesystem::path>& mappen);
