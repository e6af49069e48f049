// Steps shared by the window tests: a clock of the test's own, a window that
// runs no display cycle by itself, and its widgets found by name, as a user
// finds them by what they show; and the ground they share (Vensterproef).
#pragma once

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "app/meter.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "scales/schalen.h"
#include "steun/eigen_mappen.h"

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
    if (apparaat) keuzes.apparaat = std::to_string(*apparaat);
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

// The ground of a window test: folders of its own, the test's two clocks, and
// windows on them that run no display cycle by themselves.
struct Vensterproef : ::testing::Test {
    // A window built as the program builds it from these choices, on the
    // test's clocks, minus the running display cycle and, unless the test
    // asks for it, the demo picture.
    std::unique_ptr<Meter> venster(Startkeuzes keuzes = {}, const Schalen& schalen = Schalen())
    {
        keuzes = testkeuzes(klok, std::move(keuzes));
        keuzes.proefbeeld = proefbeeld;
        keuzes.wandklok = [this] { return wand; };
        return std::make_unique<Meter>(schalen, std::move(keuzes));
    }
    // The same window shown, its first events handled.
    std::unique_ptr<Meter> getoond(Startkeuzes keuzes = {}, const Schalen& schalen = Schalen())
    {
        auto m = venster(std::move(keuzes), schalen);
        m->show();
        QApplication::processEvents();
        return m;
    }
    // Runs `keer` display cycles, both clocks moving on by one cycle before each.
    void tik(Meter& m, int keer)
    {
        for (int i = 0; i < keer; ++i) {
            klok.nu += 20;
            wand += 20;
            m.tik();
        }
    }
    static std::string status(const Meter& m) { return tekst_van(&m, "status").toStdString(); }

    EigenMappen mappen;
    Testklok klok;
    std::int64_t wand = 1'797'468'000'000; // ms since 1970, on a whole second
    bool proefbeeld = false;
};
