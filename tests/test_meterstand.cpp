// The display model as a pure step: needle sources, +20 dB, peak hold on the
// caller's clock, Memo and reset.
#include <gtest/gtest.h>

#include <cmath>

#include "metering/decibel.h"
#include "metering/meterstand.h"

namespace {

void zet(Meetwaarden& m, double db)
{
    for (auto& k : m.kanalen)
        k.a = db2lin(db);
}

TEST(Meterstand, PiekhoudingOpDeKlokVanDeAanroeper)
{
    struct Stap {
        std::int64_t nu;
        double niveau;
        double piek;
    };
    // A peak of -6 dB at t0 = 1000 with a falling level: held for 1500 ms
    // (strictly more drops it), then following the level down.
    const Stap stappen[] = {
        {1000, -6.0, -6.0},   {1020, -20.0, -6.0},  {2500, -20.0, -6.0},  {2501, -21.0, -21.0},
        {2521, -30.0, -30.0}, {2541, -10.0, -10.0}, {4041, -40.0, -10.0}, {4042, -40.0, -40.0},
    };
    Meetwaarden m;
    Meterstand stand(Modus::ppm);
    for (const auto& s : stappen) {
        zet(m, s.niveau);
        stand.stap(s.nu, m, Bron::opname, -9.0);
        EXPECT_NEAR(stand.piek()[0], s.piek, 1e-9) << s.nu;
        EXPECT_NEAR(stand.db()[1], s.niveau, 1e-9) << s.nu;
    }
}

TEST(Meterstand, MemoEnResetEnPlus20)
{
    Meetwaarden m;
    Meterstand stand(Modus::ppm);
    zet(m, -6.0);
    stand.wissel_memo();
    stand.stap(0, m, Bron::opname, -9.0);
    zet(m, -40.0);
    stand.stap(100'000, m, Bron::opname, -9.0);
    EXPECT_NEAR(stand.piek()[0], -6.0, 1e-9);
    stand.reset();
    EXPECT_EQ(stand.piek()[0], -200.0);
    stand.stap(100'020, m, Bron::opname, -9.0);
    EXPECT_NEAR(stand.piek()[0], -40.0, 1e-9);
    EXPECT_TRUE(stand.memo());

    stand.wissel_plus20();
    stand.stap(100'040, m, Bron::opname, -9.0);
    EXPECT_NEAR(stand.db()[0], -20.0, 1e-9);
    EXPECT_NEAR(lin2db(m.kanalen[0].a.load()), -40.0, 1e-9); // the needle itself is not raised
}

TEST(Meterstand, BronnenVanDeNaalden)
{
    // The tone drives both needles to its level; captured needles are left alone.
    Meetwaarden m;
    Meterstand stand(Modus::ppm);
    for (int i = 0; i < 10; ++i)
        stand.stap(i * 20, m, Bron::toon, -18.0);
    EXPECT_NEAR(stand.db()[0], -18.0, 0.01);
    EXPECT_NEAR(stand.db()[1], -18.0, 0.01);

    zet(m, -33.0);
    stand.stap(400, m, Bron::opname, -18.0);
    EXPECT_NEAR(stand.db()[0], -33.0, 1e-9);

    // The demo keeps between about -26 and +3 dB and never lights the lamp.
    for (int i = 0; i < 500; ++i)
        stand.stap(1000 + i * 20, m, Bron::demo, -18.0);
    for (double d : stand.db()) {
        EXPECT_GT(d, -30.0);
        EXPECT_LT(d, 3.5);
    }
    EXPECT_FALSE(m.over.load());
    EXPECT_NEAR(lin2db(m.kanalen[0].a.load()), -33.0, 1e-9) << "the captured needles are only read";
}

// A lost capture: from the level last shown, the needles fall as on silence
// with the mode's own ballistics, and the correlation returns to the centre.
TEST(Meterstand, NaVerliesVallenDeNaaldenAlsOpStilte)
{
    const struct {
        Modus modus;
        double na_10; // dB after 10 cycles (0.2 s)
    } gevallen[] = {
        {Modus::ppm, -10.5 - TERUGVAL * 0.2},
        {Modus::peak, -10.5 - TERUGVAL * 0.2},
        {Modus::vu, -10.5 + 20.0 * std::log10(std::exp(-0.2 / TAU_VU))},
    };
    for (const auto& g : gevallen) {
        Meetwaarden m;
        zet(m, -10.5);
        m.korr = 0.8;
        Meterstand stand(g.modus);
        stand.stap(0, m, Bron::opname, -9.0);
        std::int64_t nu = 0;
        for (int i = 0; i < 10; ++i)
            stand.stap(nu += 20, m, Bron::verloren, -9.0);
        EXPECT_NEAR(stand.db()[0], g.na_10, 1e-6) << modus_naam(g.modus);
        EXPECT_NEAR(stand.db()[1], g.na_10, 1e-6) << modus_naam(g.modus);
        EXPECT_NEAR(stand.korrelatie(), 0.8 * std::exp(-0.2 / TAU_KORR), 1e-9);
        EXPECT_NEAR(stand.piek()[0], -10.5, 1e-9) << "the held peak keeps its own rule";

        // Five seconds on, everything is at the floor and in the centre.
        for (int i = 0; i < 250; ++i)
            stand.stap(nu += 20, m, Bron::verloren, -9.0);
        EXPECT_LT(stand.db()[0], -60.0) << modus_naam(g.modus);
        EXPECT_LT(stand.piek()[1], -60.0) << modus_naam(g.modus);
        EXPECT_NEAR(stand.korrelatie(), 0.0, 1e-6);

        // A capture that comes back is shown again as it is.
        stand.stap(nu += 20, m, Bron::opname, -9.0);
        EXPECT_NEAR(stand.db()[0], -10.5, 1e-9);
        EXPECT_EQ(stand.korrelatie(), 0.8);
    }
}

} // namespace
