// Windows tells the session's end to top-level windows only (not to
// message-only ones): WM_QUERYENDSESSION asks, WM_ENDSESSION says it happens,
// and once that returns the process may end at any moment. A hidden
// top-level window of our own hears both, and does the close while it
// handles WM_ENDSESSION. The console's events (closed, Ctrl+C, Ctrl+Break)
// come on a thread of the system's; the handler asks the window for the close
// and waits for it, as the system ends a process about five seconds after a
// closed console's event anyway. A process that loaded user32 gets no console
// event for log-off or shut-down: the window covers those. WM_CLOSE is a
// close too: taskkill without /F, and korvel-meter.com on Ctrl+C, send it to
// the process's top-level windows, and this one is a run's only way to hear
// it (left to DefWindowProc it would destroy the window and nothing more).
#include "app/sessie_einde.h"

#include <atomic>

#include <windows.h>

namespace {

constexpr UINT SLUIT_NU = WM_APP + 1;
constexpr DWORD CONSOLE_WACHT_MS = 4500;
const wchar_t* const KLASSE = L"KorvelSessieEinde";

class WindowsSessieEinde;
std::atomic<WindowsSessieEinde*> actief{nullptr};

class WindowsSessieEinde final : public SessieEinde {
public:
    WindowsSessieEinde(std::function<void()> sluit_arg, HWND venster_arg)
        : sluit(std::move(sluit_arg)), venster(venster_arg), klaar(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        SetWindowLongPtrW(venster, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        actief.store(this);
        SetConsoleCtrlHandler(console, TRUE);
    }
    ~WindowsSessieEinde() override
    {
        SetConsoleCtrlHandler(console, FALSE);
        actief.store(nullptr);
        DestroyWindow(venster);
        if (klaar) CloseHandle(klaar);
    }
    WindowsSessieEinde(const WindowsSessieEinde&) = delete;
    WindowsSessieEinde& operator=(const WindowsSessieEinde&) = delete;

    // On the GUI thread; once only, whichever end comes first.
    void sluit_eenmaal()
    {
        if (!gesloten) {
            gesloten = true;
            sluit();
        }
        if (klaar) SetEvent(klaar);
    }

    static LRESULT CALLBACK venster_proc(HWND h, UINT bericht, WPARAM w, LPARAM l)
    {
        auto* zelf = reinterpret_cast<WindowsSessieEinde*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        switch (bericht) {
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (w && zelf) zelf->sluit_eenmaal();
            return 0;
        case WM_CLOSE:
        case SLUIT_NU:
            if (zelf) zelf->sluit_eenmaal();
            return 0;
        default:
            return DefWindowProcW(h, bericht, w, l);
        }
    }

private:
    static BOOL WINAPI console(DWORD gebeurtenis)
    {
        WindowsSessieEinde* zelf = actief.load();
        if (!zelf || gebeurtenis == CTRL_LOGOFF_EVENT || gebeurtenis == CTRL_SHUTDOWN_EVENT) return FALSE;
        PostMessageW(zelf->venster, SLUIT_NU, 0, 0);
        if (zelf->klaar) WaitForSingleObject(zelf->klaar, CONSOLE_WACHT_MS);
        return TRUE;
    }

    const std::function<void()> sluit;
    const HWND venster;
    const HANDLE klaar;
    bool gesloten = false;
};

} // namespace

std::unique_ptr<SessieEinde> bij_sessie_einde(std::function<void()> sluit)
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW klasse{};
    klasse.lpfnWndProc = WindowsSessieEinde::venster_proc;
    klasse.hInstance = module;
    klasse.lpszClassName = KLASSE;
    RegisterClassW(&klasse); // fails harmlessly when registered before
    const HWND venster = CreateWindowExW(0, KLASSE, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
    if (!venster) return nullptr;
    return std::make_unique<WindowsSessieEinde>(std::move(sluit), venster);
}
