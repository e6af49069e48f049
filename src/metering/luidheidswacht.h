// Luidheidswacht: the loudness alarm of a watched feed. When the short-term
// loudness (S) stays outside the target's band (its loudness ± its
// tolerance) for a given time, the alarm goes on; it goes off once S is back
// inside the band by a margin, so that a programme hovering at the band's
// edge does not flap the alarm. Silence and a lost input are alarms of their
// own: while either lasts, the count starts over and the alarm is off. A
// pure step on the GUI thread with the clock given by the caller.
#pragma once

#include <cstdint>
#include <optional>

#include "metering/doel.h"

inline constexpr double LUIDHEIDSALARM_MARGE = 0.5; // LU inside the band that end the alarm

// What a display cycle tells the watch.
struct Luidheidsstap {
    std::int64_t nu = 0;        // ms, monotonic
    std::optional<double> kort; // S, LUFS; none before its first 3 s
    bool stil = false;          // the momentary loudness is below the silence threshold
    bool verloren = false;      // the input is lost or not measured
};

class Luidheidswacht {
public:
    // seconden: how long S stays outside the band before the alarm.
    explicit Luidheidswacht(int seconden);

    void stap(const Luidheidsstap& s, const Doel& doel);

    bool aan() const { return is_aan; }
    // Whether S lay above the band (too loud) when the alarm went on.
    bool te_luid() const { return boven; }
    // Alarms that went on since the start.
    std::uint64_t alarmen() const { return aantal; }

private:
    std::int64_t wacht_ms;
    std::optional<std::int64_t> buiten_sinds; // since when S lies outside the band
    bool is_aan = false;
    bool boven = false;
    std::uint64_t aantal = 0;
};
