// The true peak reads what libebur128's own reads, to within float rounding,
// for any signal, at every rate where it oversamples and in pieces of any
// size; the sample peak reads exactly what libebur128's reads. The
// filter's outermost taps weigh about 2e-4 of a sample, so a tap lost at a
// piece's edge shows far above the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <ebur128.h>

#include "metering/warepiek.h"

namespace {

constexpr double FLOAT_AFRONDING = 2e-6; // of full scale

struct Vrijgever {
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

TEST(Warepiek, GelijkAanLibebur128)
{
    std::mt19937 toeval(1770);
    std::uniform_real_distribution<float> ruis(-1.0f, 1.0f);
    for (const unsigned long sr : {44100ul, 48000ul, 96000ul, 192000ul}) {
        for (const int kanalen : {1, 2, 6}) {
            std::unique_ptr<ebur128_state, Vrijgever> st(
                ebur128_init(static_cast<unsigned>(kanalen), sr, EBUR128_MODE_TRUE_PEAK));
            ASSERT_TRUE(st);
            Warepiek w;
            w.begin(kanalen, sr);
            // Pieces that do and do not fill the block, a sine's phase that
            // lands between the samples, and noise.
            std::size_t gedaan = 0;
            for (const std::size_t stuk : {1ul, 255ul, 1024ul, 3000ul, 7ul, 4096ul}) {
                std::vector<float> x(stuk * static_cast<std::size_t>(kanalen));
                for (std::size_t i = 0; i < stuk; ++i)
                    for (int c = 0; c < kanalen; ++c)
                        x[i * kanalen + c] =
                            c % 2 ? ruis(toeval) * 0.3f
                                  : static_cast<float>(
                                        0.5 * std::sin(0.5 * std::numbers::pi * static_cast<double>(gedaan + i) + 0.7));
                gedaan += stuk;
                ebur128_add_frames_float(st.get(), x.data(), stuk);
                w.voed(x.data(), stuk);
                for (int c = 0; c < kanalen; ++c) {
                    double totaal = 0.0, monster = 0.0;
                    ebur128_true_peak(st.get(), static_cast<unsigned>(c), &totaal);
                    ebur128_sample_peak(st.get(), static_cast<unsigned>(c), &monster);
                    EXPECT_NEAR(std::max(w.piek(c), w.monsterpiek(c)), totaal, FLOAT_AFRONDING)
                        << sr << " Hz, kanaal " << c << ", na " << gedaan;
                    EXPECT_EQ(w.monsterpiek(c), monster);
                }
            }
            w.wis();
            EXPECT_EQ(w.piek(0), 0.0);
        }
    }
}

} // namespace
