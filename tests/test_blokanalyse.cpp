#include <gtest/gtest.h>
#include <numbers>

#include <cmath>
#include <limits>
#include <vector>

#include "metering/blokanalyse.h"
#include "metering/decibel.h"

namespace {

std::vector<float> sinus(int kolommen, double amp_l, double amp_r, std::size_t frames = 256)
{
    std::vector<float> blok(frames * kolommen);
    for (std::size_t n = 0; n < frames; ++n) {
        const double s = std::sin(2.0 * std::numbers::pi * 1000.0 * n / 48000.0);
        blok[n * kolommen] = static_cast<float>(amp_l * s);
        if (kolommen > 1) blok[n * kolommen + 1] = static_cast<float>(amp_r * s);
    }
    return blok;
}

TEST(Blokanalyse, PiekEnRmsPerKanaal)
{
    auto blok = sinus(2, 0.5, -0.25, 240); // five whole periods
    Blokmaten m = meet_blok(blok.data(), 240, 2);
    EXPECT_NEAR(m.piek[0], 0.5, 1e-6);
    EXPECT_NEAR(m.piek[1], 0.25, 1e-6);
    EXPECT_NEAR(std::sqrt(m.kwadraten[0] / 240), 0.5 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(korrelatie_doel(m, 240), -1.0, 1e-9);
}

TEST(Blokanalyse, EenKolomVoedtBeideKanalen)
{
    auto blok = sinus(1, 0.5, 0.0);
    Meetwaarden w;
    w.korr = 0.0;
    analyseer_blok(w, blok.data(), 256, 1, 48000.0, Modus::peak);
    EXPECT_NEAR(w.kanalen[0].a.load(), 0.5, 1e-6);
    EXPECT_EQ(w.kanalen[0].a.load(), w.kanalen[1].a.load());
    EXPECT_NEAR(w.korr.load(), 1.0 - std::exp(-256.0 / 48000.0 / 0.25), 1e-9); // target +1
}

TEST(Blokanalyse, OverDrempel)
{
    for (auto [waarde, over] : {std::pair{0.999f, true}, {0.998f, false}, {-0.999f, true}, {1.5f, true}}) {
        std::vector<float> blok(2 * 256, 0.0f);
        blok[2 * 100 + 1] = waarde;
        Meetwaarden w;
        analyseer_blok(w, blok.data(), 256, 2, 48000.0, Modus::ppm);
        EXPECT_EQ(w.over.load(), over) << waarde;
    }
}

TEST(Blokanalyse, StilteTrektDeCorrelatieNaarNul)
{
    std::vector<float> blok(2 * 256, 0.0f);
    Meetwaarden w;
    analyseer_blok(w, blok.data(), 256, 2, 48000.0, Modus::ppm);
    EXPECT_NEAR(w.korr.load(), 1.0 - 0.02111, 1e-5);
    EXPECT_DOUBLE_EQ(w.kanalen[0].a.load(), 1e-07);
    EXPECT_FALSE(w.over.load());
}

TEST(Blokanalyse, CorrelatieDoel)
{
    const double drempel = std::sqrt(1e-6) * std::sqrt(2.0); // sine peak whose RMS is -60 dB
    struct {
        std::vector<float> blok;
        double doel;
    } gevallen[] = {
        {sinus(2, 0.5, 0.5), 1.0},
        {sinus(2, 0.5, -0.1), -1.0},
        {sinus(2, 0.5, 0.0), 0.0},            // one-sided
        {sinus(2, drempel * 0.99, 0.5), 0.0}, // left below -60 dB RMS
        {sinus(2, drempel * 1.01, drempel * 1.01), 1.0},
    };
    for (const auto& g : gevallen) {
        Blokmaten m = meet_blok(g.blok.data(), 256, 2);
        EXPECT_NEAR(korrelatie_doel(m, 256), g.doel, 1e-6);
    }
    // Unrelated: a sine against a cosine of the same frequency over whole periods.
    std::vector<float> blok(2 * 240);
    for (int n = 0; n < 240; ++n) {
        blok[2 * n] = static_cast<float>(std::sin(2 * std::numbers::pi * n / 48.0));
        blok[2 * n + 1] = static_cast<float>(std::cos(2 * std::numbers::pi * n / 48.0));
    }
    EXPECT_NEAR(korrelatie_doel(meet_blok(blok.data(), 240, 2), 240), 0.0, 1e-6);
}

TEST(Blokanalyse, NietEindigeSamplesLatenAllesEindig)
{
    auto blok = sinus(2, 0.5, 0.5);
    blok[10] = std::numeric_limits<float>::quiet_NaN();
    blok[11] = std::numeric_limits<float>::infinity();
    Meetwaarden w;
    analyseer_blok(w, blok.data(), 256, 2, 48000.0, Modus::ppm);
    for (auto& k : w.kanalen)
        EXPECT_TRUE(std::isfinite(k.a.load()));
    EXPECT_TRUE(std::isfinite(w.korr.load()));
    EXPECT_TRUE(w.over.load()); // the infinite sample is over full scale
}

// A sample that is not a number counts as silence in every sum: the block's
// peak and RMS both come from the other samples.
TEST(Blokanalyse, NietEenGetalTeltAlsStilte)
{
    std::vector<float> blok(2 * 4, 0.5f);
    blok[0] = std::numeric_limits<float>::quiet_NaN();
    const Blokmaten m = meet_blok(blok.data(), 4, 2);
    EXPECT_DOUBLE_EQ(m.piek[0], 0.5);
    EXPECT_DOUBLE_EQ(m.kwadraten[0], 3 * 0.25);
    EXPECT_DOUBLE_EQ(m.product, 3 * 0.25);
    for (Modus modus : {Modus::ppm, Modus::vu}) {
        Meetwaarden w;
        for (int i = 0; i < 6000; ++i)
            analyseer_blok(w, blok.data(), 4, 2, 48000.0, modus);
        EXPECT_GT(w.kanalen[0].a.load(), 0.4) << modus_naam(modus);
    }
}

} // namespace
