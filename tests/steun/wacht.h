// Small helpers for tests that drive a Meter against a real audio server.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <optional>
#include <string>

#include <portaudio.h>

// Runs the event loop (display cycles, worker outcomes, the audio thread's
// hand-backs) until pred holds or the time is up. True when pred held. Each
// pass runs as the loop runs between the program's cycles: asleep until an
// event or a timer of 5 ms wakes it, with nothing posted to it. (A posted
// event, such as the deferred delete of a single-shot timer, makes the
// toolkit send what waits in its connection to the display server by the
// way, and so would hide drawing that the program itself never sends.)
template <class F> bool wacht_tot(F pred, double seconden)
{
    QTimer wekker;
    wekker.start(5);
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > seconden * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for this long.
inline void draai(double seconden)
{
    wacht_tot([] { return false; }, seconden);
}

// Index of the first PortAudio device with this name on a host API whose name
// contains host_api.
inline std::optional<int> apparaat(const std::string& naam, const std::string& host_api)
{
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (d->name == naam && std::string(Pa_GetHostApiInfo(d->hostApi)->name).find(host_api) != std::string::npos)
            return i;
    }
    return std::nullopt;
}

inline double monotoon()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
