// Plays cmd and Windows for the meter: starts it from a console of its own,
// as a window program is started from cmd (no console of its own, no
// standard handles), waits for its window, checks that the running window
// holds no console (it would die with it), sends the session's end
// (WM_QUERYENDSESSION, WM_ENDSESSION) and ends the process at once, as
// Windows does after that. With --log among the meter's arguments, an end
// that is called off comes first, and its log must go on growing. Prints what it found; status 0 when all held.
//   sessie_einde.exe PROGRAM [ARGUMENT...]
#include <cstdio>
#include <string>
#include <windows.h>

#include <shellapi.h>

namespace {

struct Zoek {
    DWORD proces;
    HWND venster = nullptr;
};

BOOL CALLBACK bekijk(HWND venster, LPARAM l)
{
    auto* zoek = reinterpret_cast<Zoek*>(l);
    DWORD proces = 0;
    GetWindowThreadProcessId(venster, &proces);
    wchar_t titel[64] = {};
    GetWindowTextW(venster, titel, 64);
    if (proces == zoek->proces && IsWindowVisible(venster) && std::wstring(titel) == L"Korvel-meter") {
        zoek->venster = venster;
        return FALSE;
    }
    return TRUE;
}

HWND wacht_op_venster(DWORD proces)
{
    Zoek zoek{proces};
    for (int i = 0; i < 600 && !zoek.venster; ++i) {
        EnumWindows(bekijk, reinterpret_cast<LPARAM>(&zoek));
        if (!zoek.venster) Sleep(100);
    }
    return zoek.venster;
}

bool stuur(HWND venster, UINT bericht, WPARAM w, DWORD_PTR* antwoord)
{
    return SendMessageTimeoutW(venster, bericht, w, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 20000, antwoord) != 0;
}

ULONGLONG grootte(const std::wstring& pad)
{
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExW(pad.c_str(), GetFileExInfoStandard, &d)) return 0;
    return (static_cast<ULONGLONG>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

// log: the meter's --log file, empty without one.
int sessie(const PROCESS_INFORMATION& pi, const std::wstring& log)
{
    const HWND venster = wacht_op_venster(pi.dwProcessId);
    if (!venster) {
        std::printf("geen venster\n");
        return 1;
    }
    // Attaching to the window's console succeeds only when it has one.
    FreeConsole();
    const bool console = AttachConsole(pi.dwProcessId);
    if (console) FreeConsole();
    std::printf("console van het venster: %s\n", console ? "ja" : "nee");

    DWORD_PTR mag = 0;
    DWORD_PTR genegeerd = 0;
    // An end that is called off (another program's unsaved work, the user's
    // Cancel): asked, then told it does not happen. The run goes on.
    if (!log.empty()) {
        const bool afgeblazen =
            stuur(venster, WM_QUERYENDSESSION, 0, &mag) && stuur(venster, WM_ENDSESSION, FALSE, &genegeerd);
        const ULONGLONG voor = grootte(log);
        Sleep(3000);
        const bool groeit = grootte(log) > voor;
        std::printf("afgeblazen einde: gestuurd %d, log groeit %s\n", afgeblazen, groeit ? "ja" : "nee");
        if (!afgeblazen || !groeit) return 1;
    }
    const bool gevraagd = stuur(venster, WM_QUERYENDSESSION, 0, &mag);
    const bool geeindigd = stuur(venster, WM_ENDSESSION, TRUE, &genegeerd);
    std::printf("einde van de sessie: gevraagd %d, mag %d, geeindigd %d\n", gevraagd, static_cast<int>(mag), geeindigd);
    return console || !gevraagd || mag == 0 || !geeindigd;
}

} // namespace

int main()
{
    int n = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
    if (n < 2) return 2;
    std::wstring regel;
    std::wstring log;
    for (int i = 1; i < n; ++i) {
        regel += (i > 1 ? L" \"" : L"\"") + std::wstring(args[i]) + L'"';
        if (i > 1 && std::wstring(args[i - 1]) == L"--log") log = args[i];
    }
    LocalFree(args);

    // A console of its own, as cmd has one: under Wine a program started from
    // a Unix shell without a terminal holds none worth the name.
    FreeConsole();
    AllocConsole();

    // No standard handles, and no console until it attaches to this one: a
    // window program started from cmd. Wine would hand it this console
    // unless told.
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &si, &pi)) {
        std::printf("starten mislukt: %lu\n", GetLastError());
        return 1;
    }
    const int uitkomst = sessie(pi, log);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return uitkomst;
}
