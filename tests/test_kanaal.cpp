#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "metering/decibel.h"
#include "metering/kanaal.h"

namespace {

constexpr double BLOK = 256.0 / 48000.0;

struct Stap {
    const char* modus;
    double begin, piek, rms, dt, verwacht;
};

TEST(Kanaal, EenUpdatePerModus)
{
    const Stap stappen[] = {
        {"ppm", 1e-07, 1.0, 0.0, BLOK, 0.69431},
        {"peak", 0.1, 0.5, 0.0, BLOK, 0.5},
        {"ppm", 1.0, 0.0, 0.0, 0.02, 0.96977},
        {"peak", 1.0, 0.0, 0.0, 0.02, 0.96977},
        {"vu", 1e-07, 0.0, 0.5, 0.02, 0.13243},
        {"ppm", 0.5, 0.5, 0.0, 0.02, 0.5},          // equal input counts as a rise: stays
        {"anders", 1e-07, 1.0, 0.0, BLOK, 0.69431}, // an unknown name leaves the default, "ppm"
    };
    for (const auto& s : stappen) {
        Kanaal k;
        k.a = s.begin;
        k.werk_bij(s.piek, s.rms, s.dt, modus_uit_naam(s.modus).value_or(Modus::ppm));
        EXPECT_NEAR(k.a.load(), s.verwacht, 1e-5) << s.modus << " " << s.begin;
    }
}

TEST(Kanaal, ValtTwintigDecibelInAnderhalveSeconde)
{
    for (Modus m : {Modus::ppm, Modus::peak}) {
        Kanaal k;
        k.a = 1.0;
        for (int i = 0; i < 75; ++i)
            k.werk_bij(0.0, 0.0, 0.02, m);
        EXPECT_NEAR(lin2db(k.a.load()), -20.0, 1e-9);
    }
}

TEST(Kanaal, StiltBlijftOpDeVloer)
{
    for (Modus m : {Modus::ppm, Modus::vu, Modus::peak}) {
        Kanaal k;
        k.a = 0.5;
        for (int i = 0; i < 2000; ++i)
            k.werk_bij(0.0, 0.0, 0.02, m);
        EXPECT_DOUBLE_EQ(k.a.load(), 1e-07);
    }
}

TEST(Kanaal, VasteSinusPerModus)
{
    const double amp = 0.5;
    struct {
        Modus m;
        double doel;
    } gevallen[] = {{Modus::peak, amp}, {Modus::ppm, amp}, {Modus::vu, amp / std::sqrt(2.0)}};
    for (auto g : gevallen) {
        Kanaal k;
        for (int i = 0; i < 2000; ++i)
            k.werk_bij(amp, amp / std::sqrt(2.0), BLOK, g.m);
        EXPECT_NEAR(k.a.load(), g.doel, 1e-6);
        EXPECT_LE(k.a.load(), g.doel + 1e-12);
    }
}

// A sample that is not a number must never leave the needle undefined.
TEST(Kanaal, NietEindigeInvoerLaatDeNaaldEindig)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (Modus m : {Modus::ppm, Modus::vu, Modus::peak}) {
        for (double x : {nan, inf, -inf}) {
            Kanaal k;
            k.a = 0.25;
            k.werk_bij(x, x, BLOK, m);
            EXPECT_TRUE(std::isfinite(k.a.load()));
            EXPECT_GE(k.a.load(), 1e-07);
            EXPECT_LE(k.a.load(), 0.25);
        }
    }
}

} // namespace
