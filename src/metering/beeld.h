// Beeld: everything the display shows, one display cycle at a time. It picks
// what moves the needles, steps the Meterstand, and keeps the peak readouts
// and the over lamp, telling after each cycle only what changed, so that a
// steady reading costs the window no repaint. A pure step on the GUI thread
// with the clock given by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "metering/meterstand.h"

// What the capture reports in a cycle.
struct Bronstaat {
    bool toon = false;     // the reference tone is on the meter
    bool demo = false;     // no input is open
    bool verloren = false; // the open input was lost
};

// What of the active scale the display needs.
struct Beeldschaal {
    double toon_db;    // the tone's level
    double db_min;     // the lowest readout
    double rood_vanaf; // a readout turns red from here
};

// What changed in a cycle; only these the widgets need to be told.
struct Beeldwijziging {
    std::array<std::optional<std::string>, 2> tekst; // a readout's new text
    std::array<std::optional<bool>, 2> rood;         // a readout's new colour: red, else amber
    std::optional<bool> over;                        // the over lamp's new state
};

class Beeld {
public:
    // proefbeeld: whether the demo picture moves the needles while no input
    // is open.
    Beeld(Modus modus, bool proefbeeld_arg) : meterstand(modus), proefbeeld(proefbeeld_arg) {}

    // One display cycle at time nu (ms on a monotonic clock); `meting` is what
    // the capture left.
    Beeldwijziging stap(std::int64_t nu, const Meetwaarden& meting, Bronstaat staat, const Beeldschaal& schaal);

    Meterstand& stand() { return meterstand; }
    const Meterstand& stand() const { return meterstand; }

    // What moved the needles in the last cycle.
    Bron bron() const { return laatste; }

    // Whether the last cycle showed the input: the tone on the meter is not
    // the input, and the demo picture has none.
    bool toont_invoer() const { return laatste == Bron::opname || laatste == Bron::verloren; }

private:
    Bron kies_bron(Bronstaat staat) const;

    Meterstand meterstand;
    bool proefbeeld;
    Bron laatste = Bron::opname;
    // What the readouts and the over lamp show now; the window's first "  -"
    // in its own colour and the unlit lamp match none of the cycle's states.
    std::array<std::string, 2> getoond_tekst{"  -", "  -"};
    std::array<std::optional<bool>, 2> getoond_rood;
    std::optional<bool> getoond_over;
};
