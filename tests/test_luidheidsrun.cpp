// One loudness run from start to end: the same input opened again continues
// it (an hour of integration survives a dropout), while another input and
// "Wis" start a new one, history and start time included.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "app/luidheidsrun.h"

namespace {

constexpr int SR = 48000;

class Proef {
public:
    Luidheidsrun run{kies_doelen(std::nullopt, std::nullopt, std::nullopt), std::nullopt};
    std::int64_t nu = 0;

    // Seconds of a 1 kHz stereo sine at db dBFS, cycle by cycle as a live
    // run feeds it, at sr Hz.
    void speel(double seconden, double db, int sr = SR)
    {
        const double amp = std::pow(10.0, db / 20.0);
        const int cyclus = sr / 50;
        std::vector<float> blok(2 * static_cast<std::size_t>(cyclus));
        for (int c = 0; c < seconden * 50; ++c) {
            for (int f = 0; f < cyclus; ++f) {
                const auto x = static_cast<float>(amp * std::sin(2.0 * std::numbers::pi * 1000.0 * fase++ / sr));
                blok[2 * f] = blok[2 * f + 1] = x;
            }
            run.meting()->voed(blok.data(), static_cast<std::size_t>(cyclus), 2);
            run.stap(nu, true, false);
            nu += 20;
        }
    }

    std::optional<double> geintegreerd() const { return run.meting()->lees().geintegreerd; }

private:
    long fase = 0;
};

TEST(Luidheidsrun, HeropenenGaatDoorEenAndereIngangEnWisBeginnenOpnieuw)
{
    Proef p;
    auto na = p.run.na_open(true, "alsa:pipewire", 2, SR, {}, 1'000'000);
    EXPECT_TRUE(na.voeden);
    EXPECT_TRUE(na.nieuw);
    p.speel(10, -23.0);
    ASSERT_TRUE(p.geintegreerd());
    EXPECT_NEAR(*p.geintegreerd(), -23.0, 0.1);
    const auto punten = p.run.historie().totaal();

    // The input is lost for two seconds, then the watchdog opens it again:
    // the run goes on.
    for (int c = 0; c < 100; ++c, p.nu += 20)
        p.run.stap(p.nu, true, true);
    na = p.run.na_open(true, "alsa:pipewire", 2, SR, {}, 1'012'000);
    EXPECT_TRUE(na.voeden);
    EXPECT_FALSE(na.nieuw);
    EXPECT_EQ(p.run.begin_ms(), 1'000'000);
    ASSERT_TRUE(p.geintegreerd());
    p.speel(10, -13.0);
    // Twenty seconds of one run: the mean of -23 and -13 LUFS in energy,
    // gated relative to it.
    ASSERT_TRUE(p.geintegreerd());
    EXPECT_NEAR(*p.geintegreerd(), -15.6, 0.3);
    // The gap shows as empty points.
    EXPECT_GT(p.run.historie().totaal(), punten + 100);
    bool gat = false;
    for (auto n = punten; n < punten + 20; ++n)
        gat = gat || std::isnan(p.run.historie().punt(n).kort);
    EXPECT_TRUE(gat);

    // A failed open of the same input keeps the run.
    na = p.run.na_open(false, "alsa:pipewire", 2, SR, {}, 1'030'000);
    EXPECT_FALSE(na.voeden);
    EXPECT_FALSE(na.nieuw);
    EXPECT_TRUE(p.geintegreerd());

    // Another input: a new run, empty until it delivers.
    na = p.run.na_open(true, "pulse:korvel-uit.monitor", 2, SR, {}, 1'040'000);
    EXPECT_TRUE(na.nieuw);
    EXPECT_EQ(p.run.begin_ms(), 1'040'000);
    EXPECT_EQ(p.run.historie().totaal(), 0u);
    EXPECT_FALSE(p.geintegreerd());
    p.speel(5, -23.0);
    ASSERT_TRUE(p.geintegreerd());

    // "Wis": a new run on the same input.
    p.run.wis(1'050'000);
    EXPECT_EQ(p.run.begin_ms(), 1'050'000);
    EXPECT_EQ(p.run.historie().totaal(), 0u);
    EXPECT_FALSE(p.geintegreerd());

    // The same input as a stream of another kind cannot carry the run.
    na = p.run.na_open(true, "pulse:korvel-uit.monitor", 6, SR, {}, 1'060'000);
    EXPECT_TRUE(na.nieuw);
}

TEST(Luidheidsrun, VerlorenToontGeenMomentOfKortMaarWelDeRun)
{
    Proef p;
    p.run.na_open(true, "jack", 2, SR, {}, 0);
    p.speel(5, -23.0);
    const Luidheidwaarden* w = p.run.stap(p.nu, true, true);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->momentaan);
    EXPECT_FALSE(w->kort);
    EXPECT_TRUE(w->geintegreerd);
    EXPECT_EQ(p.run.stap(p.nu + 20, false, false), nullptr);
}

// The rule, open after open: which open starts a new run. Inputs are named
// by their keys, so a list read anew that numbers them otherwise, or a sound
// server that comes back at another rate, is the same input.
TEST(Luidheidsrun, WanneerEenNieuweRunBegint)
{
    using enum Kanaalrol;
    const Kanaalindeling vijf_een{voor, voor, voor, lfe, zij, zij};
    struct Open {
        const char* wat;
        bool open;
        std::string sleutel;
        int kanalen;
        double sr;
        Kanaalindeling indeling;
        bool gekozen;
        bool nieuw;
        bool voeden;
    };
    const Open opens[] = {
        {"the first open", true, "alsa:pipewire", 2, 48000, {}, false, true, true},
        {"the watchdog's re-open", true, "alsa:pipewire", 2, 48000, {}, false, false, true},
        {"an open that fails: the run waits", false, "alsa:pipewire", 2, 48000, {}, false, false, false},
        {"the server back at another rate", true, "alsa:pipewire", 2, 44100, {}, false, false, true},
        {"the user chose the same input", true, "alsa:pipewire", 2, 44100, {}, true, true, true},
        {"another input", true, "pulse:fm.monitor", 2, 48000, {}, false, true, true},
        {"the same input with more channels", true, "pulse:fm.monitor", 6, 48000, {}, false, true, true},
        {"the same count laid out otherwise", true, "pulse:fm.monitor", 6, 48000, vijf_een, false, true, true},
        {"the same layout again", true, "pulse:fm.monitor", 6, 48000, vijf_een, false, false, true},
        {"a rate the measurement cannot take", true, "pulse:fm.monitor", 6, 8.0, vijf_een, false, false, false},
        {"no input at all", false, "", 2, 48000, {}, false, true, false},
        {"still none: no key continues nothing", false, "", 2, 48000, {}, false, true, false},
    };
    Proef p;
    std::int64_t wand = 0;
    for (const auto& o : opens) {
        const auto na = p.run.na_open(o.open, o.sleutel, o.kanalen, o.sr, o.indeling, wand += 1000, o.gekozen);
        EXPECT_EQ(na.nieuw, o.nieuw) << o.wat;
        EXPECT_EQ(na.voeden, o.voeden) << o.wat;
    }
}

// A sound server that restarts at another rate: the run goes on, and I is
// that of both parts.
TEST(Luidheidsrun, EenAndereRateNaHerstartHoudtDeRun)
{
    Proef p;
    ASSERT_TRUE(p.run.na_open(true, "alsa:pipewire", 2, 48000, {}, 0).voeden);
    p.speel(10, -14.0, 48000);
    for (int c = 0; c < 200; ++c, p.nu += 20)
        p.run.stap(p.nu, true, true);
    const auto na = p.run.na_open(true, "alsa:pipewire", 2, 44100, {}, 14'000);
    ASSERT_TRUE(na.voeden);
    EXPECT_FALSE(na.nieuw);
    p.speel(10, -24.0, 44100);
    ASSERT_TRUE(p.geintegreerd());
    // Ten seconds at -14 and ten at -24 LUFS: the louder part weighs most,
    // and the quieter one is within 10 LU of the gate's level, so it counts.
    // Energy mean: 10 log10((10^-1.4 + 10^-2.4) / 2) = -16.6 LUFS.
    EXPECT_NEAR(*p.geintegreerd(), -16.6, 0.2);
    // The true peak of the first part stays (a -14 dBFS sine).
    ASSERT_TRUE(p.run.meting()->lees().ware_piek);
    EXPECT_NEAR(*p.run.meting()->lees().ware_piek, -14.0, 0.2);
}

} // namespace
