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
constexpr int CYCLUS = SR / 50; // frames in a 20 ms display cycle

class Proef {
public:
    Luidheidsrun run{kies_doelen(std::nullopt, std::nullopt, std::nullopt), std::nullopt};
    std::int64_t nu = 0;

    // Seconds of a 1 kHz stereo sine at db dBFS, cycle by cycle as a live
    // run feeds it.
    void speel(double seconden, double db)
    {
        const double amp = std::pow(10.0, db / 20.0);
        std::vector<float> blok(2 * CYCLUS);
        for (int c = 0; c < seconden * 50; ++c) {
            for (int f = 0; f < CYCLUS; ++f) {
                const auto x = static_cast<float>(amp * std::sin(2.0 * std::numbers::pi * 1000.0 * fase++ / SR));
                blok[2 * f] = blok[2 * f + 1] = x;
            }
            run.meting()->voed(blok.data(), CYCLUS, 2);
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
    auto na = p.run.na_open(true, "pipewire  [ALSA]", 2, SR, {}, 1'000'000);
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
    na = p.run.na_open(true, "pipewire  [ALSA]", 2, SR, {}, 1'012'000);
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
    na = p.run.na_open(false, "pipewire  [ALSA]", 2, SR, {}, 1'030'000);
    EXPECT_FALSE(na.voeden);
    EXPECT_FALSE(na.nieuw);
    EXPECT_TRUE(p.geintegreerd());

    // Another input: a new run, empty until it delivers.
    na = p.run.na_open(true, "Monitor of korvel-uit  [PulseAudio]", 2, SR, {}, 1'040'000);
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
    na = p.run.na_open(true, "Monitor of korvel-uit  [PulseAudio]", 6, SR, {}, 1'060'000);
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

} // namespace
