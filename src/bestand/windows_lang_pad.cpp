#include "bestand/windows_lang_pad.h"

#include <windows.h>

std::wstring lang_pad(const std::filesystem::path& pad)
{
    const std::wstring eigen = pad.wstring();
    if (eigen.starts_with(L"\\\\?\\") || eigen.starts_with(L"\\\\.\\")) return eigen;
    // Behind the prefix the system takes the path literally; Windows' own
    // resolution first makes it absolute, without "." or ".." and with
    // backslashes only.
    const DWORD nodig = GetFullPathNameW(eigen.c_str(), 0, nullptr, nullptr);
    if (nodig == 0) return eigen;
    std::wstring heel(nodig, L'\0');
    const DWORD lengte = GetFullPathNameW(eigen.c_str(), nodig, heel.data(), nullptr);
    if (lengte == 0 || lengte >= nodig) return eigen;
    heel.resize(lengte);
    if (heel.size() < MAX_PATH) return eigen;
    if (heel.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + heel.substr(2);
    return L"\\\\?\\" + heel;
}
