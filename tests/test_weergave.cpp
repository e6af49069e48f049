#include <gtest/gtest.h>

#include <cmath>

#include "metering/weergave.h"

namespace {

TEST(Weergave, Uitlezing)
{
    EXPECT_EQ(uitlezing(-3.04, -60), " -3.0");
    EXPECT_EQ(uitlezing(-12.96, -60), "-13.0");
    EXPECT_EQ(uitlezing(2.5, -60), "  2.5");
    EXPECT_EQ(uitlezing(-60.0, -60), "<-60");
    EXPECT_EQ(uitlezing(-200.0, -60), "<-60");
    EXPECT_EQ(uitlezing(-59.99, -60), "-60.0");
    EXPECT_EQ(uitlezing(-80, -50.5), "<-50");
    EXPECT_TRUE(uitlezing_rood(-9.0, -9.0));
    EXPECT_FALSE(uitlezing_rood(-9.01, -9.0));
}

TEST(Weergave, PiekHoudtAnderhalveSeconde)
{
    double piek = -200.0;
    std::int64_t t = 0;
    houd_piek(-6.0, 1000, false, 1500, piek, t);
    EXPECT_EQ(piek, -6.0);
    houd_piek(-20.0, 2500, false, 1500, piek, t);
    EXPECT_EQ(piek, -6.0); // exactly 1500 ms: still held
    houd_piek(-21.0, 2501, false, 1500, piek, t);
    EXPECT_EQ(piek, -21.0);
    houd_piek(-30.0, 2521, false, 1500, piek, t);
    EXPECT_EQ(piek, -30.0); // follows the level down
    houd_piek(-10.0, 2541, false, 1500, piek, t);
    EXPECT_EQ(piek, -10.0);
    EXPECT_EQ(t, 2541);
}

TEST(Weergave, MemoHoudtDeHoogste)
{
    double piek = -200.0;
    std::int64_t t = 0;
    houd_piek(-6.0, 0, true, 1500, piek, t);
    houd_piek(-40.0, 100000, true, 1500, piek, t);
    EXPECT_EQ(piek, -6.0);
    houd_piek(-40.0, 100020, false, 1500, piek, t); // Memo off: the old hold has long run out
    EXPECT_EQ(piek, -40.0);
}

TEST(Weergave, DemoDoel)
{
    EXPECT_NEAR(demo_doel(0.02, 0), -14 + 8 * std::sin(0.026) + 4 * std::sin(0.114), 1e-12);
    double laagste = 0, hoogste = -100;
    for (int i = 1; i < 20000; ++i) {
        for (int c = 0; c < 2; ++c) {
            const double d = demo_doel(i * 0.02, c);
            laagste = std::min(laagste, d);
            hoogste = std::max(hoogste, d);
        }
    }
    EXPECT_GE(laagste, -26.0);
    EXPECT_LE(hoogste, 3.0);
    EXPECT_GT(hoogste, 0.0); // the 5 dB lift shows up
}

} // namespace
