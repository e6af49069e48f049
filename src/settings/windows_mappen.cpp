// The program's folders on Windows.
#include <string>
#include <system_error>
#include <windows.h>

#include "settings/mappen.h"
#include "settings/platform_mappen.h"

std::filesystem::path uitvoerbaar_bestand()
{
    std::wstring pad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, pad.data(), static_cast<DWORD>(pad.size()));
        if (n == 0) return {};
        if (n < pad.size()) {
            pad.resize(n);
            return pad;
        }
        pad.resize(pad.size() * 2);
    }
}

bool geinstalleerd()
{
    // The installer leaves its uninstaller beside the program, in the user's
    // own %LOCALAPPDATA%\Programs (which the user may write) as much as under
    // Program Files; a copy in a folder only an administrator can write counts
    // as installed too.
    const auto eigen = eigen_map();
    std::error_code geen;
    return std::filesystem::is_regular_file(eigen / "Uninstall.exe", geen) || !schrijfbaar(eigen);
}

std::filesystem::path gedeelde_map() { return {}; }
