// Steps shared by the window tests: a clock of the test's own, a window that
// runs no display cycle by itself, and its widgets found by name, as a user
// finds them by what they show.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "app/meter.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "scales/schalen.h"

// The peak hold's clock, in milliseconds; a test moves it on by hand.
struct Testklok {
    std::int64_t nu = 1'000'000;
    std::function<std::int64_t()> functie()
    {
        return [this] { return nu; };
    }
};

// Start choices for a window whose cycles the test runs with `klok`, and
// whose needles only the test moves.
inline Startkeuzes testkeuzes(Testklok& klok, Startkeuzes keuzes = {})
{
    keuzes.klok = klok.functie();
    keuzes.cyclus = false;
    keuzes.proefbeeld = false;
    return keuzes;
}

template <class T> T* kind(const QWidget* w, const char* naam)
{
    auto* k = w->findChild<T*>(naam);
    EXPECT_NE(k, nullptr) << "no widget named " << naam;
    return k;
}

// Start choices for a window on a real audio layer, running as the program
// does: its own cycle and the steady clock.
inline Startkeuzes echte_keuzes(std::optional<int> apparaat = std::nullopt, bool loopback = false)
{
    Startkeuzes keuzes;
    keuzes.apparaat = apparaat;
    keuzes.loopback = loopback;
    keuzes.heeft_audio = true;
    return keuzes;
}

// The capture's values of a window that has no stream: no callback writes
// them, so the test stands in for the callback as their only writer.
inline Meetwaarden& naalden(Meter& m) { return const_cast<Meetwaarden&>(m.opname().meting()); }

// One display cycle of a window whose needles only the test moves: the left
// channel at links dB, the right 6 dB lower, the phase correlation at korr;
// the clock then moves on by one cycle and the window's events are handled.
inline void cyclus(Meter& m, Testklok& klok, double links, double korr)
{
    naalden(m).kanalen[0].a = db2lin(links);
    naalden(m).kanalen[1].a = db2lin(links - 6.0);
    naalden(m).korr = korr;
    m.tik();
    klok.nu += 20;
    QCoreApplication::processEvents();
}

// What a label (a readout, the status line) shows.
inline QString tekst_van(const QWidget* w, const char* naam) { return kind<QLabel>(w, naam)->text(); }

// The scale stored under naam in the built-in catalogue.
inline Schaal ingebouwde(const std::string& naam) { return std::get<Schaal>(Schalen().activeer(naam)); }

// Whether pred comes to hold within `keer` passes of the event loop, each
// run as the loop runs between the program's cycles: asleep until a timer of
// 5 ms wakes it, with nothing posted to it. (A posted event, such as the
// deferred delete of a single-shot timer, makes the toolkit send what waits
// in its connection to the display server by the way, and so would hide
// drawing that the program itself never sends.)
template <class F> bool wordt_waar_in_slaap(F pred, int keer)
{
    QTimer wekker;
    wekker.start(5);
    for (int i = 0; i < keer; ++i) {
        if (pred()) return true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return pred();
}
