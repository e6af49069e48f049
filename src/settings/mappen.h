// The program's folders: its own, the user's configuration folder and the
// resource folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// Whether a file can be created in `map`. Tried for real, because the
// permission bits say nothing for root, nor for a read-only mount or an
// immutable folder.
bool schrijfbaar(const std::filesystem::path& map);

// The user's configuration folder for this program (~/.config/korvel-meter on
// Linux); it may not exist yet. Empty when the system names none. Needs the
// application name, which main sets before anything else.
std::filesystem::path gebruikers_map();

// Where the settings file lives: the program folder while the program can
// write there (a portable copy keeps everything in its own folder), else the
// user's configuration folder, so that an installed program keeps its
// settings too.
std::filesystem::path instellingen_map();

// The folders searched for the extra scales file and the logo, in order: the
// program folder, the user's configuration folder when the settings live
// there, and the resource folder.
std::vector<std::filesystem::path> zoek_mappen();
