// korvel-meter.com: the meter on the command line. korvel-meter.exe is a
// window program, and cmd and PowerShell neither wait for one nor give it a
// console: its lines would come after the next prompt and its exit status
// would never reach %ERRORLEVEL% or $LASTEXITCODE. This console program lies
// beside it, where both shells find it first for "korvel-meter" (.COM comes
// before .EXE in PATHEXT). It starts the exe with a pipe for each of its
// output streams, hands what comes through them on (windows_doorgeven.h),
// and ends with the exe's exit status. A run that opens the window lets go
// of the command line, as the exe does by itself, and the prompt comes back.
//
// Ctrl+C, Ctrl+Break and a closed console reach this program only (the exe
// has no console); it asks the exe to close as taskkill does, with WM_CLOSE
// to its windows, and a run without windows (--list, --analyse) ends as a
// console program ends on Ctrl+C.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "app/windows_doorgeven.h"

namespace {

constexpr DWORD STATUS_CTRL_C = 0xC000013A;
// Windows ends a process about five seconds after a closed console's event.
constexpr DWORD CONSOLE_WACHT_MS = 4500;

HANDLE kind_proces = nullptr;
DWORD kind_id = 0;
CRITICAL_SECTION schrijfslot;

// One place the exe's output goes to; standard output and error share it
// when they are the same file or pipe (2>&1), so that one mark leads it.
struct Bestemming {
    HANDLE handvat = nullptr;
    bool console = false;
    bool begonnen = false;
};

struct Stroom {
    HANDLE lees = nullptr;
    Bestemming* naar = nullptr;
};

void schrijf_alles(HANDLE h, const void* data, DWORD n)
{
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        DWORD geschreven = 0;
        if (!WriteFile(h, p, n, &geschreven, nullptr) || geschreven == 0) return;
        p += geschreven;
        n -= geschreven;
    }
}

void schrijf_console(HANDLE h, std::string_view utf8)
{
    if (utf8.empty()) return;
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring breed(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), breed.data(), n);
    const wchar_t* p = breed.data();
    auto rest = static_cast<DWORD>(breed.size());
    while (rest > 0) {
        DWORD geschreven = 0;
        if (!WriteConsoleW(h, p, rest, &geschreven, nullptr) || geschreven == 0) return;
        p += geschreven;
        rest -= geschreven;
    }
}

Uitvoersoort soort_van(HANDLE h, long long& positie)
{
    positie = 0;
    switch (GetFileType(h)) {
    case FILE_TYPE_PIPE:
        return Uitvoersoort::pijp;
    case FILE_TYPE_DISK: {
        LARGE_INTEGER nul{}, waar{};
        if (SetFilePointerEx(h, nul, &waar, FILE_CURRENT)) positie = waar.QuadPart;
        return Uitvoersoort::bestand;
    }
    default:
        return Uitvoersoort::anders;
    }
}

void geef_door(Bestemming& b, std::string_view utf8)
{
    if (!b.handvat) return;
    EnterCriticalSection(&schrijfslot);
    if (b.console) {
        schrijf_console(b.handvat, utf8);
    } else {
        if (!b.begonnen) {
            long long positie = 0;
            const Uitvoersoort soort = soort_van(b.handvat, positie);
            if (bom_ervoor(soort, positie)) schrijf_alles(b.handvat, "\xEF\xBB\xBF", 3);
        }
        schrijf_alles(b.handvat, utf8.data(), static_cast<DWORD>(utf8.size()));
    }
    b.begonnen = true;
    LeaveCriticalSection(&schrijfslot);
}

DWORD WINAPI lees_stroom(void* arg)
{
    auto* stroom = static_cast<Stroom*>(arg);
    std::string wacht; // the start of a character that a read cut off
    char blok[4096];
    DWORD gelezen = 0;
    while (ReadFile(stroom->lees, blok, sizeof blok, &gelezen, nullptr) && gelezen > 0) {
        wacht.append(blok, gelezen);
        const std::size_t heel = stroom->naar->console ? hele_tekens(wacht) : wacht.size();
        geef_door(*stroom->naar, std::string_view(wacht).substr(0, heel));
        wacht.erase(0, heel);
    }
    if (!wacht.empty()) geef_door(*stroom->naar, wacht);
    return 0;
}

BOOL CALLBACK sluit_venster(HWND venster, LPARAM gevonden)
{
    DWORD eigenaar = 0;
    GetWindowThreadProcessId(venster, &eigenaar);
    if (eigenaar == kind_id) {
        PostMessageW(venster, WM_CLOSE, 0, 0);
        *reinterpret_cast<bool*>(gevonden) = true;
    }
    return TRUE;
}

BOOL WINAPI console_gebeurtenis(DWORD gebeurtenis)
{
    // Log-off and shut-down the exe hears itself, through its windows.
    if (gebeurtenis == CTRL_LOGOFF_EVENT || gebeurtenis == CTRL_SHUTDOWN_EVENT || !kind_proces) return FALSE;
    bool gevonden = false;
    EnumWindows(sluit_venster, reinterpret_cast<LPARAM>(&gevonden));
    if (!gevonden) TerminateProcess(kind_proces, STATUS_CTRL_C);
    if (gebeurtenis == CTRL_CLOSE_EVENT) WaitForSingleObject(kind_proces, CONSOLE_WACHT_MS);
    return TRUE;
}

Bestemming bestemming(DWORD welke)
{
    Bestemming b;
    const HANDLE h = GetStdHandle(welke);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return b;
    b.handvat = h;
    DWORD modus = 0;
    b.console = GetConsoleMode(h, &modus) != 0;
    return b;
}

// Whether two handles name one file or pipe (cmd's 2>&1 gives a second handle).
bool zelfde_doel(HANDLE a, HANDLE b)
{
    if (a == b) return true;
    using Vergelijk = BOOL(WINAPI*)(HANDLE, HANDLE);
    const HMODULE kernelbase = GetModuleHandleW(L"kernelbase.dll");
    const auto vergelijk =
        kernelbase
            ? reinterpret_cast<Vergelijk>(reinterpret_cast<void*>(GetProcAddress(kernelbase, "CompareObjectHandles")))
            : nullptr;
    return vergelijk && vergelijk(a, b);
}

std::wstring eigen_pad()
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

// What follows the program's name on this program's command line, unchanged:
// the name ends at its closing quote, or else at the first blank.
std::wstring argumenten_na_naam()
{
    const std::wstring regel = GetCommandLineW();
    std::size_t i = 0;
    if (!regel.empty() && regel[0] == L'"') {
        i = regel.find(L'"', 1);
        i = i == std::wstring::npos ? regel.size() : i + 1;
    } else {
        while (i < regel.size() && regel[i] != L' ' && regel[i] != L'\t')
            ++i;
    }
    return regel.substr(i);
}

void meld(const char* tekst)
{
    Bestemming fout = bestemming(STD_ERROR_HANDLE);
    geef_door(fout, tekst);
}

HANDLE erfelijk(HANDLE h)
{
    SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return h;
}

} // namespace

int main()
{
    InitializeCriticalSection(&schrijfslot);
    std::wstring exe = eigen_pad();
    const std::size_t punt = exe.find_last_of(L'.');
    if (exe.empty() || punt == std::wstring::npos || exe.find_last_of(L"\\/") > punt) {
        meld("korvel-meter.com: de eigen map is onbekend\r\n");
        return 1;
    }
    exe.replace(punt, std::wstring::npos, L".exe");

    SECURITY_ATTRIBUTES erf{sizeof erf, nullptr, TRUE};
    HANDLE uit_lees = nullptr, uit_schrijf = nullptr, fout_lees = nullptr, fout_schrijf = nullptr;
    if (!CreatePipe(&uit_lees, &uit_schrijf, &erf, 0) || !CreatePipe(&fout_lees, &fout_schrijf, &erf, 0)) {
        meld("korvel-meter.com: geen pijp voor de uitvoer\r\n");
        return 1;
    }
    SetHandleInformation(uit_lees, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fout_lees, HANDLE_FLAG_INHERIT, 0);
    const HANDLE niets =
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &erf, OPEN_EXISTING, 0, nullptr);
    const HANDLE loslaten = erfelijk(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SetEnvironmentVariableA(LOSLAAT_VARIABELE, std::to_string(reinterpret_cast<std::uintptr_t>(loslaten)).c_str());

    // Only these handles go to the exe: a window that outlives this program
    // must not hold the pipe or file that cmd or PowerShell reads to its end.
    std::vector<HANDLE> erfgoed{uit_schrijf, fout_schrijf, loslaten};
    if (niets != INVALID_HANDLE_VALUE) erfgoed.push_back(niets);
    SIZE_T grootte = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &grootte);
    std::vector<char> lijstgeheugen(grootte);
    auto* lijst = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(lijstgeheugen.data());
    const bool met_lijst = grootte > 0 && InitializeProcThreadAttributeList(lijst, 1, 0, &grootte) &&
                           UpdateProcThreadAttribute(lijst, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, erfgoed.data(),
                                                     erfgoed.size() * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW start{};
    start.StartupInfo.cb = met_lijst ? sizeof start : sizeof start.StartupInfo;
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = niets;
    start.StartupInfo.hStdOutput = uit_schrijf;
    start.StartupInfo.hStdError = fout_schrijf;
    start.lpAttributeList = met_lijst ? lijst : nullptr;
    std::wstring regel = L"\"" + exe + L"\"" + argumenten_na_naam();
    PROCESS_INFORMATION proces{};
    if (!CreateProcessW(exe.c_str(), regel.data(), nullptr, nullptr, TRUE, met_lijst ? EXTENDED_STARTUPINFO_PRESENT : 0,
                        nullptr, nullptr, &start.StartupInfo, &proces)) {
        meld("korvel-meter.com: korvel-meter.exe start niet; het hoort in dezelfde map te staan\r\n");
        return 1;
    }
    kind_proces = proces.hProcess;
    kind_id = proces.dwProcessId;
    SetConsoleCtrlHandler(console_gebeurtenis, TRUE);
    CloseHandle(proces.hThread);
    CloseHandle(uit_schrijf);
    CloseHandle(fout_schrijf);
    if (met_lijst) DeleteProcThreadAttributeList(lijst);

    Bestemming uit = bestemming(STD_OUTPUT_HANDLE);
    Bestemming eigen_fout = bestemming(STD_ERROR_HANDLE);
    Bestemming* fout =
        uit.handvat && eigen_fout.handvat && zelfde_doel(uit.handvat, eigen_fout.handvat) ? &uit : &eigen_fout;
    Stroom uit_stroom{uit_lees, &uit};
    Stroom fout_stroom{fout_lees, fout};
    HANDLE lezers[2] = {CreateThread(nullptr, 0, lees_stroom, &uit_stroom, 0, nullptr),
                        CreateThread(nullptr, 0, lees_stroom, &fout_stroom, 0, nullptr)};

    const HANDLE wacht_op[2] = {proces.hProcess, loslaten};
    const DWORD eerst = WaitForMultipleObjects(2, wacht_op, FALSE, INFINITE);
    // The exe closes its pipes before it lets go, so the readers end at once;
    // the bound only keeps a stray copy of a pipe from holding the prompt.
    WaitForMultipleObjects(2, lezers, TRUE, eerst == WAIT_OBJECT_0 ? INFINITE : 2000);
    DWORD status = 0;
    if (eerst == WAIT_OBJECT_0) GetExitCodeProcess(proces.hProcess, &status);
    ExitProcess(status);
}
