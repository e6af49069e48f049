// What a running meter tells Windows for as long as it runs; nothing
// elsewhere. Hold one from the start of main to its end.
//  - A named mutex (MUTEX_NAAM, in the global namespace, so that an
//    installer of another session sees it too; in the session's own when the
//    global one cannot be made): the installer and the uninstaller wait for
//    it to go before they touch the program folder.
//  - Windows 11 may lower the timer resolution of a process whose windows
//    are all minimised or hidden, which slows the 20 ms display cycle to
//    Windows' coarse 15.6 ms steps (a 20 ms wait then takes 31 ms): the
//    ballistics, the loudness cycle and the log would run slow. The process
//    opts out of that throttling (PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION),
//    so every cycle stays one fixed step of 20 ms.
#pragma once

inline constexpr const wchar_t* MUTEX_NAAM = L"Korvel-meter-draait";

class Procesteken {
public:
    Procesteken();
    ~Procesteken();
    Procesteken(const Procesteken&) = delete;
    Procesteken& operator=(const Procesteken&) = delete;

private:
    [[maybe_unused]] void* mutex = nullptr; // Windows only
};
