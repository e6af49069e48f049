// Meterstand: what the display shows, step by step. Each display cycle turns
// the needles into dB, adds the +20 dB gain and keeps the held peaks. The
// captured needles are only read; the demo picture and the tone on the meter
// move needles of this model's own, and so does the fall after the capture
// is lost. A pure step on the GUI thread with the clock given by the caller,
// so it is tested without timers.
#pragma once

#include <array>
#include <cstdint>

#include "metering/blokanalyse.h"

inline constexpr int PIEKHOUD_MS = 1500; // how long a held peak stays up
inline constexpr double CYCLUS_S = 0.02; // the display cycle's step

// What moves the needles in a cycle.
enum class Bron {
    opname,   // captured blocks, on the audio thread
    verloren, // the capture is lost: the needles fall as on silence
    demo,     // the demo picture's synthetic signal
    toon      // the reference tone on the meter
};

class Meterstand {
public:
    explicit Meterstand(Modus modus) : ballistiek(modus) {}

    // One display cycle at time nu (ms on a monotonic clock) with the needles
    // of `bron`; `meting` is what the capture left, toon_db the tone's level.
    void stap(std::int64_t nu, const Meetwaarden& meting, Bron bron, double toon_db);

    void wissel_memo() { memo_aan = !memo_aan; }
    void wissel_plus20() { plus20_aan = !plus20_aan; }

    // The held peaks start over.
    void reset() { pieken = {-200.0, -200.0}; }

    Modus modus() const { return ballistiek; }
    bool memo() const { return memo_aan; }
    bool plus20() const { return plus20_aan; }
    // Per channel, left first: the level of the last cycle in dB (+20 dB
    // included) and the held peak.
    const std::array<double, 2>& db() const { return niveau; }
    const std::array<double, 2>& piek() const { return pieken; }
    // The correlation shown: the capture's; after a loss it returns to the
    // centre as on silence; the demo and the tone leave it where it was.
    double korrelatie() const { return korr; }

private:
    Modus ballistiek;
    std::array<double, 2> niveau{-100.0, -100.0};
    std::array<double, 2> pieken{-200.0, -200.0};
    std::array<std::int64_t, 2> piek_tijd{0, 0}; // when each held peak last rose
    bool memo_aan = false;
    bool plus20_aan = false;
    Bron vorige = Bron::opname;
    std::array<double, 2> naald{VLOER, VLOER}; // the needles shown in the last cycle
    double korr = 1.0;
    // The tone's needles and those of the fall after a loss: each starts
    // where the shown needles were.
    std::array<double, 2> eigen{VLOER, VLOER};
    std::array<double, 2> demo_naald{VLOER, VLOER};
    double demo_t = 0.0; // running time of the demo signal; never reset
};
