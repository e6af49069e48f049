// The program's two folders.
#pragma once

#include <filesystem>
#include <string>

// The folder that holds the running executable. Works before any window or
// application object exists.
std::filesystem::path eigen_map();

// Points eigen_map elsewhere; tests use it to give the program a folder of
// their own.
void zet_eigen_map(const std::filesystem::path& map);

// The folder of data files shipped inside the program. This build ships none,
// so it is the empty path: a name joined to it resolves against the current
// working folder.
std::filesystem::path bron_map();
