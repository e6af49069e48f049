// What a running meter tells Windows for as long as it runs; nothing
// elsewhere. Hold one from the start of main to its end.
//  - A named mutex (MUTEX_NAAM) in the session's namespace and one in the
//    global namespace: the installer and the uninstaller wait for them to go
//    before they touch the program folder. A copy for one user looks only
//    in its own session, so that another user's meter does not hold it up;
//    a copy for all users looks in every session.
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
    [[maybe_unused]] void* mutex = nullptr;        // Windows only: the global one
    [[maybe_unused]] void* mutex_sessie = nullptr; // and the session's
};
