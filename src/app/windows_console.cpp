// The command line on Windows.
#include "app/console.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "app/windows_doorgeven.h"

namespace {

// Points the C library's standard output and error at `naar`, through their
// descriptors 1 and 2, which is where the system's msvcrt keeps them for a
// window program too. A runtime that gives such a program's streams no
// descriptor at all first gets one for them (on NUL).
void leid_om(HANDLE naar)
{
    for (FILE* stroom : {stdout, stderr}) {
        if (_fileno(stroom) < 0 && !std::freopen("NUL", "w", stroom)) continue;
        std::fflush(stroom);
        HANDLE kopie = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), naar, GetCurrentProcess(), &kopie, 0, FALSE, DUPLICATE_SAME_ACCESS))
            continue;
        const int nieuw = _open_osfhandle(reinterpret_cast<intptr_t>(kopie), _O_TEXT);
        if (nieuw < 0) {
            CloseHandle(kopie);
            continue;
        }
        _dup2(nieuw, _fileno(stroom));
        _close(nieuw);
    }
}

HANDLE open(const wchar_t* naam)
{
    return CreateFileW(naam, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

} // namespace

Console::Console()
{
    // Started by korvel-meter.com: a handle this process inherited. The
    // variable goes, so that nothing this program starts takes it for its own.
    char waarde[32] = {};
    const DWORD n = GetEnvironmentVariableA(LOSLAAT_VARIABELE, waarde, sizeof waarde);
    if (n > 0 && n < sizeof waarde) {
        loslaat_teken = reinterpret_cast<void*>(static_cast<std::uintptr_t>(std::strtoull(waarde, nullptr, 10)));
        SetEnvironmentVariableA(LOSLAAT_VARIABELE, nullptr);
    }
    // Output sent to a file or a pipe already has its place.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    gekoppeld = true;
    const HANDLE scherm = open(L"CONOUT$");
    if (scherm != INVALID_HANDLE_VALUE) {
        leid_om(scherm);
        CloseHandle(scherm);
    }
    // Device and scale names are UTF-8; the console shows the OEM code page
    // unless told otherwise. The setting belongs to the console, which the
    // shell keeps using, so it is put back when the program lets go.
    oude_codetabel = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
}

Console::~Console()
{
    // At the end the exit status says everything: korvel-meter.com waits for it.
    if (loslaat_teken) {
        CloseHandle(loslaat_teken);
        loslaat_teken = nullptr;
    }
    maak_los();
}

void Console::maak_los()
{
    if (loslaat_teken) {
        // The pipes close first: korvel-meter.com reads them to their end.
        const HANDLE niets = open(L"NUL");
        if (niets != INVALID_HANDLE_VALUE) {
            leid_om(niets);
            CloseHandle(niets);
        }
        SetEvent(loslaat_teken);
        CloseHandle(loslaat_teken);
        loslaat_teken = nullptr;
    }
    if (!gekoppeld) return;
    gekoppeld = false;
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(oude_codetabel);
    const HANDLE niets = open(L"NUL");
    if (niets != INVALID_HANDLE_VALUE) {
        leid_om(niets);
        CloseHandle(niets);
    }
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

const char* geluidsbibliotheek_hint() { return "installeer Korvel-meter opnieuw, of pak de zip opnieuw uit"; }
