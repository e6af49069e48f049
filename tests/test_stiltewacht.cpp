// The silence alarm's rule: how long the input stays below the threshold on
// both channels, what starts the count over, and the seconds it shows.
#include <gtest/gtest.h>

#include <vector>

#include "metering/decibel.h"
#include "metering/stiltewacht.h"

namespace {

using Piek = std::optional<std::array<double, 2>>;

struct Stap {
    std::int64_t nu;          // ms
    Piek piek;                // what the cycle measured
    std::optional<int> alarm; // expected afterwards
    bool verloren = false;    // the capture is lost in this cycle
};

struct Geval {
    const char* naam;
    int seconden;
    double drempel;
    std::vector<Stap> stappen;
};

const Piek STIL = std::array{db2lin(-60.0), db2lin(-55.0)};
const Piek LUID = std::array{db2lin(-20.0), db2lin(-20.0)};

class Regel : public ::testing::TestWithParam<Geval> {};

TEST_P(Regel, Stappen)
{
    const Geval& g = GetParam();
    Stiltewacht w(g.seconden, g.drempel);
    for (std::size_t i = 0; i < g.stappen.size(); ++i) {
        w.stap(g.stappen[i].nu, g.stappen[i].piek, g.stappen[i].verloren);
        EXPECT_EQ(w.alarm(), g.stappen[i].alarm) << "step " << i << " at " << g.stappen[i].nu << " ms";
        if (w.alarm()) {
            EXPECT_EQ(w.weg(), g.stappen[i].verloren) << "step " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stiltewacht, Regel,
    ::testing::Values(
        // The alarm comes in the first cycle at which the silence has lasted
        // the time, counts whole seconds, and goes with the first loud cycle.
        Geval{"KomtTelEnGaat",
              12,
              STILTE_DREMPEL,
              {{0, STIL, {}},
               {11'980, STIL, {}},
               {12'000, STIL, 12},
               {12'980, STIL, 12},
               {13'000, STIL, 13},
               {13'020, LUID, {}},
               {13'040, STIL, {}},
               {25'040, STIL, 12}}},
        // One loud channel is not silence; the peak exactly at the threshold is not below it.
        Geval{"EenKanaalOfOpDeDrempelIsGeenStilte",
              1,
              -50.0,
              {{0, STIL, {}},
               {1'000, std::array{db2lin(-70.0), db2lin(-10.0)}, {}},
               {1'020, std::array{db2lin(-50.0), db2lin(-80.0)}, {}},
               {1'040, std::array{0.0, 0.0}, {}},
               {2'040, std::array{0.0, 0.0}, 1}}},
        // A cycle that measured nothing (demo, tone, lost capture) ends the
        // alarm and starts the count over.
        Geval{
            "NietGemetenBegintOpnieuw",
            2,
            STILTE_DREMPEL,
            {{0, STIL, {}}, {2'000, STIL, 2}, {2'020, {}, {}}, {2'040, STIL, {}}, {4'020, STIL, {}}, {4'040, STIL, 2}}},
        // A lost input is an alarm of its own kind after the same time;
        // silence turning into a loss, or a loss into silence, counts anew,
        // and sound ends both.
        Geval{"VerlorenIsEenAlarm",
              2,
              STILTE_DREMPEL,
              {{0, {}, {}, true},
               {1'980, {}, {}, true},
               {2'000, {}, 2, true},
               {2'020, STIL, {}},
               {4'000, STIL, {}},
               {4'020, STIL, 2},
               {4'040, {}, {}, true},
               {6'040, {}, 2, true},
               {6'060, LUID, {}}}},
        // A threshold of its own: -40 dBFS makes -45 silence.
        Geval{
            "EigenDrempel",
            1,
            -40.0,
            {{0, std::array{db2lin(-45.0), db2lin(-45.0)}, {}}, {1'000, std::array{db2lin(-45.0), db2lin(-45.0)}, 1}}}),
    [](const auto& info) { return std::string(info.param.naam); });

TEST(Stiltewacht, TekstEnDrempelgrenzen)
{
    EXPECT_EQ(stilte_tekst(12), "stilte 12 s");
    EXPECT_EQ(stilte_tekst(3, true), "ingang weg 3 s");
    for (double d : {-120.0, -50.0, -10.0})
        EXPECT_TRUE(stilte_drempel_geldig(d)) << d;
    for (double d : {-120.1, -9.9, 0.0, 20.0, std::nan("")})
        EXPECT_FALSE(stilte_drempel_geldig(d)) << d;
}

} // namespace
