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

// Runs the event loop (display cycles, worker outcomes) until pred holds or
// the time is up. True when pred held.
template <class F> bool wacht_tot(F pred, double seconden)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > seconden * 1000) return false;
        QEventLoop lus;
        QTimer::singleShot(5, &lus, &QEventLoop::quit);
        lus.exec();
    }
    return true;
}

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
