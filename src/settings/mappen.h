// The program's folders: its own, the user's configuration folder and the
// resource folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The program's name on the desktop: its desktop entry (PROGRAMMA_ID.desktop)
// and its icon in the icon theme.
inline constexpr const char* PROGRAMMA_ID = "nl.korvel.meter";

// The folder that holds the running executable. Works before any window or
// application object exists.
std::filesystem::path eigen_map();

// Points eigen_map elsewhere; tests use it to give the program a folder of
// their own.
void zet_eigen_map(const std::filesystem::path& map);

// Whether this is an installed copy rather than a portable one. On Windows an
// installed copy has the installer's uninstaller beside it (for one user under
// %LOCALAPPDATA%\Programs, for all under Program Files), or sits in a folder
// it cannot write. Elsewhere
// it is recognised by the layout an install leaves, whatever the prefix and
// with or without DESTDIR: the program in a "bin" folder whose
// ../share/applications holds the program's desktop entry.
bool geinstalleerd();

// The data folder an install put beside the program's folder (PREFIX/share),
// where its icons are; empty for a portable copy and on Windows.
std::filesystem::path gedeelde_map();

// The folder searched for data files after the program folder and the user's
// configuration folder. This build ships no data files inside the program, so
// for a portable copy it is the empty path: a name joined to it resolves
// against the current working folder. An installed copy is started from
// anywhere (a menu starts it in the home folder), so for it the working
// folder means nothing and the user's configuration folder takes its place.
std::filesystem::path bron_map();

// Whether a file can be created in `map`. Tried for real, because the
// permission bits say nothing for root, nor for a read-only mount or an
// immutable folder.
bool schrijfbaar(const std::filesystem::path& map);

// The user's configuration folder for this program (~/.config/korvel-meter on
// Linux); it may not exist yet. Empty when the system names none. Needs the
// application name, which main sets before anything else.
std::filesystem::path gebruikers_map();

// Where the settings file lives. An installed copy keeps it in the user's
// configuration folder, also when it could write its own folder (run as
// root): one file per user, and nothing in a folder the package owns. A
// portable copy keeps everything in its own folder while it can write there,
// else it too uses the user's configuration folder.
std::filesystem::path instellingen_map();

// The folders searched for the extra scales file and the logo, in order and
// each once: the program folder, the user's configuration folder when the
// settings live there, and the resource folder.
std::vector<std::filesystem::path> zoek_mappen();
