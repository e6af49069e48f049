// The display model's rules, without widgets, on the caller's clock: what
// moves the needles, and which readouts and which over lamp state the window
// is told of.
#include <gtest/gtest.h>

#include "metering/beeld.h"
#include "metering/decibel.h"

namespace {

constexpr Beeldschaal SCHAAL{-9.0, -50.0, -3.0};

TEST(Beeld, WatDeNaaldenBeweegt)
{
    const struct {
        bool proefbeeld;
        Bronstaat staat;
        Bron bron;
        bool toont_invoer;
    } gevallen[] = {
        {true, {false, false, false}, Bron::opname, true},
        {true, {false, false, true}, Bron::verloren, true},
        {true, {false, true, false}, Bron::demo, false},
        {false, {false, true, false}, Bron::opname, true}, // no demo picture: the input, silent
        {true, {true, true, true}, Bron::toon, false},     // the tone goes before all
        {false, {true, false, true}, Bron::toon, false},
    };
    for (const auto& g : gevallen) {
        Meetwaarden m;
        Beeld beeld(Modus::ppm, g.proefbeeld);
        beeld.stap(0, m, g.staat, SCHAAL);
        EXPECT_EQ(beeld.bron(), g.bron) << static_cast<int>(g.bron);
        EXPECT_EQ(beeld.toont_invoer(), g.toont_invoer) << static_cast<int>(g.bron);
    }
}

TEST(Beeld, AlleenWatVerandertWordtGemeld)
{
    Meetwaarden m;
    Beeld beeld(Modus::peak, false);
    const auto stap = [&](std::int64_t nu, double links, double rechts) {
        m.kanalen[0].a = db2lin(links);
        m.kanalen[1].a = db2lin(rechts);
        return beeld.stap(nu, m, {}, SCHAAL);
    };

    // The first cycle sets every readout and the lamp.
    auto w = stap(0, -20.0, -60.0);
    EXPECT_EQ(w.tekst[0], "-20.0");
    EXPECT_EQ(w.tekst[1], "<-50");
    EXPECT_EQ(w.rood[0], false);
    EXPECT_EQ(w.rood[1], false);
    EXPECT_EQ(w.over, false);

    // A steady reading: nothing to tell.
    w = stap(20, -20.0, -60.0);
    EXPECT_FALSE(w.tekst[0] || w.tekst[1] || w.rood[0] || w.rood[1] || w.over);

    // The left peak rises into the red; the right side stays as it was.
    w = stap(40, -2.0, -60.0);
    EXPECT_EQ(w.tekst[0], " -2.0");
    EXPECT_EQ(w.rood[0], true);
    EXPECT_FALSE(w.tekst[1] || w.rood[1] || w.over);

    // The over lamp, on and off again, told once each.
    m.over = true;
    EXPECT_EQ(stap(60, -2.0, -60.0).over, true);
    EXPECT_FALSE(stap(80, -2.0, -60.0).over);
    m.over = false;
    EXPECT_EQ(stap(100, -2.0, -60.0).over, false);

    // The held peak falls after its hold time, on the caller's clock only.
    w = stap(40 + PIEKHOUD_MS, -30.0, -60.0);
    EXPECT_FALSE(w.tekst[0]);
    w = stap(41 + PIEKHOUD_MS, -30.0, -60.0);
    EXPECT_EQ(w.tekst[0], "-30.0");
    EXPECT_EQ(w.rood[0], false);
}

} // namespace
