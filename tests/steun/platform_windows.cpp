#include "steun/platform.h"

#include <fstream>
#include <stdexcept>
#include <windows.h>

#include "settings/mappen.h"

std::filesystem::path installeer(const std::filesystem::path& prefix)
{
    std::filesystem::create_directories(prefix);
    std::ofstream(prefix / "Uninstall.exe", std::ios::binary) << "MZ";
    zet_eigen_map(prefix);
    return prefix;
}

struct Schrijffout::Staat {
    HANDLE bestand = INVALID_HANDLE_VALUE;
};

Schrijffout::Schrijffout(const std::filesystem::path& pad) : staat(std::make_unique<Staat>())
{
    staat->bestand = CreateFileW(pad.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
}

Schrijffout::~Schrijffout()
{
    if (staat->bestand != INVALID_HANDLE_VALUE) CloseHandle(staat->bestand);
}

// MinGW's std::filesystem sets a time through the C library's _wutime, which
// opens the path as a plain file and so fails on a folder; the system's own
// call with backup semantics takes both.
void zet_tijd(const std::filesystem::path& pad, int seconden)
{
    const HANDLE h =
        CreateFileW(pad.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + pad.string() + " to set its time");
    FILETIME nu;
    GetSystemTimeAsFileTime(&nu);
    ULARGE_INTEGER t;
    t.LowPart = nu.dwLowDateTime;
    t.HighPart = nu.dwHighDateTime;
    constexpr ULONGLONG SECONDE = 10'000'000; // in the 100 ns steps of a FILETIME
    t.QuadPart = t.QuadPart - 24 * 3600 * SECONDE + static_cast<ULONGLONG>(seconden) * SECONDE;
    const FILETIME tijd{t.LowPart, t.HighPart};
    const bool gelukt = SetFileTime(h, nullptr, nullptr, &tijd);
    CloseHandle(h);
    if (!gelukt) throw std::runtime_error("cannot set the time of " + pad.string());
}
