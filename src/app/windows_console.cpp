// The command line on Windows.
#include "app/console.h"

#include <cstdio>
#include <windows.h>

#include <shellapi.h>

Console::Console()
{
    // Output sent to a file or a pipe already has its place.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    gekoppeld = true;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    // Device and scale names are UTF-8; the console shows the OEM code page
    // unless told otherwise. The setting belongs to the console, which the
    // shell keeps using, so it is put back when the program lets go.
    oude_codetabel = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
}

Console::~Console() { maak_los(); }

void Console::maak_los()
{
    if (!gekoppeld) return;
    gekoppeld = false;
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(oude_codetabel);
    std::freopen("NUL", "w", stdout);
    std::freopen("NUL", "w", stderr);
    FreeConsole();
}

namespace {

std::string utf8(const wchar_t* tekst)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, tekst, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string uit(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, tekst, -1, uit.data(), n, nullptr, nullptr);
    uit.pop_back(); // the terminating null
    return uit;
}

} // namespace

std::vector<std::string> argumenten(int argc, char** argv)
{
    // The ANSI arguments lose every character outside the code page (an
    // accented scale name becomes question marks): the UTF-16 command line
    // keeps them all.
    int n = 0;
    LPWSTR* breed = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!breed) return {argv, argv + argc};
    std::vector<std::string> uit;
    for (int i = 0; i < n; ++i)
        uit.push_back(utf8(breed[i]));
    LocalFree(breed);
    return uit;
}

const char* audiolaag_hint() { return "installeer Korvel-meter opnieuw, of pak de zip opnieuw uit"; }
