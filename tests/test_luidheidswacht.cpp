// The loudness alarm's rule: how long S stays outside the target's band, the
// margin that ends it, and what starts the count over (silence, a loss, no S).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "metering/luidheidswacht.h"

namespace {

const Doel EBU{"EBU R128", -23.0, 1.0, -1.0};

struct Stap {
    std::int64_t nu;            // ms
    std::optional<double> kort; // S
    bool aan;                   // expected afterwards
    bool stil = false;
    bool verloren = false;
};

struct Geval {
    const char* naam;
    std::vector<Stap> stappen;
    std::uint64_t alarmen;
    bool te_luid = false;
};

class Regel : public ::testing::TestWithParam<Geval> {};

TEST_P(Regel, Stappen)
{
    const Geval& g = GetParam();
    Luidheidswacht w(3);
    for (std::size_t i = 0; i < g.stappen.size(); ++i) {
        const Stap& s = g.stappen[i];
        w.stap({s.nu, s.kort, s.stil, s.verloren}, EBU);
        EXPECT_EQ(w.aan(), s.aan) << "step " << i << " at " << s.nu << " ms";
    }
    EXPECT_EQ(w.alarmen(), g.alarmen);
    if (g.alarmen > 0) {
        EXPECT_EQ(w.te_luid(), g.te_luid);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Luidheidswacht, Regel,
    ::testing::Values(
        // Three seconds outside the band, counted from the first cycle outside.
        Geval{"te_luid", {{0, -18.0, false}, {2999, -18.0, false}, {3000, -18.0, true}, {9000, -17.0, true}}, 1, true},
        Geval{"te_zacht", {{0, -30.0, false}, {3000, -30.0, true}}, 1, false},
        // Inside the band (as shown, to one decimal) is no count at all.
        Geval{"binnen", {{0, -24.04, false}, {5000, -22.0, false}, {10000, -21.96, false}}, 0},
        // A moment inside starts the count over.
        Geval{
            "onderbroken",
            {{0, -18.0, false}, {2000, -23.0, false}, {4000, -18.0, false}, {6999, -18.0, false}, {7000, -18.0, true}},
            1,
            true},
        // On, it goes off only once S is inside by the margin: at the band's
        // edge it stays on, so that a programme there does not flap it.
        Geval{"marge",
              {{0, -18.0, false},
               {3000, -18.0, true},
               {4000, -22.0, true},
               {5000, -22.5, false},
               {6000, -18.0, false},
               {9000, -18.0, true}},
              2,
              true},
        // Silence and a loss are alarms of their own: the loudness alarm goes
        // off and counts from nothing again afterwards.
        Geval{"stilte",
              {{0, -30.0, false},
               {3000, -30.0, true},
               {3020, -40.0, false, true},
               {4000, -30.0, false},
               {6999, -30.0, false},
               {7000, -30.0, true}},
              2,
              false},
        Geval{"weg",
              {{0, -30.0, false}, {2000, std::nullopt, false, false, true}, {4000, -30.0, false}, {7000, -30.0, true}},
              1,
              false},
        // No S yet (the first 3 s of a run), or S of digital silence.
        Geval{"zonder_s", {{0, std::nullopt, false}, {5000, std::nullopt, false}, {6000, -HUGE_VAL, false}}, 0}),
    [](const ::testing::TestParamInfo<Geval>& i) { return std::string(i.param.naam); });

} // namespace
