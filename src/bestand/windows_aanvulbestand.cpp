#include <windows.h>

#include "bestand/aanvulbestand.h"

namespace {

std::string reden(DWORD fout)
{
    switch (fout) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "map bestaat niet";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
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

} // namespace

std::optional<std::string> Aanvulbestand::schrijf(const std::string& kop, const std::string& regel) const
{
    // Others may read and move the log while it is written.
    HANDLE h = CreateFileW(plek.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return reden(GetLastError());
    LARGE_INTEGER maat{};
    std::optional<std::string> uitkomst;
    if (!GetFileSizeEx(h, &maat) || !SetFilePointerEx(h, maat, nullptr, FILE_BEGIN)) {
        uitkomst = reden(GetLastError());
    } else {
        const std::string tekst = maat.QuadPart == 0 ? kop + regel : regel;
        DWORD geschreven = 0;
        const BOOL gelukt = WriteFile(h, tekst.data(), static_cast<DWORD>(tekst.size()), &geschreven, nullptr);
        const DWORD fout = GetLastError();
        if (!gelukt || geschreven != tekst.size()) {
            // Only this line's own bytes are taken back.
            if (geschreven > 0 && SetFilePointerEx(h, maat, nullptr, FILE_BEGIN)) SetEndOfFile(h);
            uitkomst = reden(gelukt ? ERROR_DISK_FULL : fout);
        }
    }
    CloseHandle(h);
    return uitkomst;
}
