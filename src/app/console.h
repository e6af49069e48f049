// A window program on Windows has no console of its own: the output of
// --list, --help and a usage error goes to the console it was started from,
// when there is one. Elsewhere the standard streams are always there.
#pragma once

#ifdef _WIN32
#include <cstdio>
#include <windows.h>

inline void koppel_aan_console()
{
    // Output sent to a file or a pipe already has its place.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
#else
inline void koppel_aan_console() {}
#endif
