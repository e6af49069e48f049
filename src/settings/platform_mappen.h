// What the program's folders take from the platform; each platform has a file
// of its own (windows_mappen.cpp, linux_mappen.cpp), and the build picks it.
#pragma once

#include <filesystem>

// The running executable's path; empty when the system does not say.
std::filesystem::path uitvoerbaar_bestand();
