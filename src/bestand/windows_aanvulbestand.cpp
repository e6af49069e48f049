#include <windows.h>

#include "bestand/aanvulbestand.h"
#include "bestand/windows_lang_pad.h"

namespace {

std::string reden(DWORD fout)
{
    switch (fout) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "map bestaat niet";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return IN_GEBRUIK;
    case ERROR_ACCESS_DENIED:
        return "geen schrijfrecht";
    case ERROR_WRITE_PROTECT:
        return "alleen-lezen schijf";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "schijf vol";
    default:
        return "fout " + std::to_string(fout);
    }
}

// Whether the file of `h` (of `maat` bytes) ends in the middle of a line.
bool halve_regel_aan_het_eind(HANDLE h, LONGLONG maat)
{
    if (maat == 0) return false;
    OVERLAPPED plek{};
    plek.Offset = static_cast<DWORD>((maat - 1) & 0xffffffff);
    plek.OffsetHigh = static_cast<DWORD>((maat - 1) >> 32);
    char laatste = '\n';
    DWORD gelezen = 0;
    return ReadFile(h, &laatste, 1, &gelezen, &plek) && gelezen == 1 && laatste != '\n';
}

} // namespace

// Opened for appending only (FILE_APPEND_DATA without FILE_WRITE_DATA), every
// write lands at the end of the file as it is at that moment, so a second
// writer's lines are never overwritten. For the same reason nothing is ever
// cut: a line that got only partly through stays, and the next line written
// first ends the half line it finds at the end, whoever left it.
std::optional<std::string> Aanvulbestand::schrijf(const std::string& kop, const std::string& regel) const
{
    // Others may read, write and move the log while it is written.
    HANDLE h = CreateFileW(
        lang_pad(plek).c_str(), FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return reden(GetLastError());
    // A pipe or a device (NUL, CON, a port) is no log.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return GEEN_GEWOON_BESTAND;
    }
    LARGE_INTEGER maat{};
    std::optional<std::string> uitkomst;
    if (!GetFileSizeEx(h, &maat)) {
        uitkomst = reden(GetLastError());
    } else {
        std::string tekst = maat.QuadPart == 0 ? kop + regel : regel;
        if (halve_regel_aan_het_eind(h, maat.QuadPart)) tekst.insert(0, "\r\n");
        DWORD geschreven = 0;
        const BOOL gelukt = WriteFile(h, tekst.data(), static_cast<DWORD>(tekst.size()), &geschreven, nullptr);
        const DWORD fout = GetLastError();
        if (!gelukt || geschreven != tekst.size()) {
            uitkomst = reden(gelukt ? ERROR_DISK_FULL : fout);
            if (geschreven > 0) *uitkomst += ", halve regel achtergebleven";
        }
    }
    CloseHandle(h);
    return uitkomst;
}
