// The loudness history's ring: one point per 100 ms on the clock, late
// cycles filling the time they missed, an hour held and no more, and a wis.
#include <gtest/gtest.h>

#include "metering/historie.h"

namespace {

TEST(Historie, EenPuntPer100msOpDeKlok)
{
    Historie h;
    h.stap(1000, -23.0, -22.0); // the first cycle starts the clock
    EXPECT_EQ(h.totaal(), 1u);
    for (std::int64_t t = 1020; t < 2000; t += 20)
        h.stap(t, -24.0, std::nullopt);
    EXPECT_EQ(h.totaal(), 10u);
    EXPECT_EQ(h.punt(0).kort, -23.0f);
    EXPECT_EQ(h.punt(0).momentaan, -22.0f);
    EXPECT_EQ(h.punt(1).kort, -24.0f);
    EXPECT_TRUE(std::isnan(h.punt(1).momentaan));

    // A cycle 350 ms late fills the 4 points it missed with its readings.
    h.stap(2350, -10.0, -10.0);
    EXPECT_EQ(h.totaal(), 14u);
    for (std::uint64_t i = 10; i < 14; ++i)
        EXPECT_EQ(h.punt(i).kort, -10.0f) << i;
    h.stap(2380, -11.0, -11.0);
    EXPECT_EQ(h.totaal(), 14u) << "the next point is due at 2400";
    h.stap(2400, -11.0, -11.0);
    EXPECT_EQ(h.totaal(), 15u);
}

TEST(Historie, EenUurEnNietMeer)
{
    Historie h;
    std::int64_t t = 0;
    for (std::uint64_t i = 0; i < HISTORIE_PUNTEN + 5; ++i, t += HISTORIE_PUNT_MS)
        h.stap(t, static_cast<double>(i % 1000), std::nullopt);
    EXPECT_EQ(h.totaal(), HISTORIE_PUNTEN + 5);
    EXPECT_FALSE(h.heeft(4));
    EXPECT_TRUE(h.heeft(5));
    EXPECT_EQ(h.punt(5).kort, 5.0f);
    EXPECT_EQ(h.punt(HISTORIE_PUNTEN + 4).kort, static_cast<float>((HISTORIE_PUNTEN + 4) % 1000));
    EXPECT_FALSE(h.heeft(HISTORIE_PUNTEN + 5));

    // A cycle two hours late leaves an hour of its own reading.
    h.stap(t + 2 * 3600 * 1000, -30.0, std::nullopt);
    EXPECT_TRUE(h.heeft(h.totaal() - HISTORIE_PUNTEN));
    EXPECT_EQ(h.punt(h.totaal() - HISTORIE_PUNTEN).kort, -30.0f);

    h.wis();
    EXPECT_EQ(h.totaal(), 0u);
    EXPECT_FALSE(h.heeft(0));
    h.stap(5, -1.0, -1.0);
    EXPECT_EQ(h.totaal(), 1u);
}

} // namespace
