#include "metering/warepiek.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr std::size_t TAPS = 48;    // per phase
constexpr double KAISER_BETA = 7.0; // sidelobes about 70 dB down

// The modified Bessel function of the first kind, order 0, by its series.
double bessel_i0(double x)
{
    double som = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k) {
        const double f = x / (2.0 * k);
        term *= f * f;
        som += term;
    }
    return som;
}

// The filter at `d` input samples from its centre: a sinc cut off at the
// Nyquist frequency in a Kaiser window `half` samples to either side.
double kern(double d, double half)
{
    if (std::fabs(d) >= half) return 0.0;
    const double sinc = d == 0.0 ? 1.0 : std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
    const double r = d / half;
    return sinc * bessel_i0(KAISER_BETA * std::sqrt(1.0 - r * r)) / bessel_i0(KAISER_BETA);
}

// Four floats side by side, one SSE register (GCC's and Clang's vector
// extension); each lane computes as a plain float does.
using Vier = float __attribute__((vector_size(16)));

Vier lees_vier(const float* p)
{
    Vier v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Vier absoluut(Vier v) { return v < 0 ? -v : v; }
// The higher of each lane; a lane of `nieuw` that is not a number is passed
// over, as libebur128 passes over such an output.
Vier hoogste_van(Vier oud, Vier nieuw) { return nieuw > oud ? nieuw : oud; }

// The highest magnitude between the samples, over frames x[0..n), x holding
// L - 1 samples of history before it. The filter is symmetric, so taps t and
// L - 1 - t work together on the sum and the difference of their two samples,
// which halves the multiplications. coef holds, for each such pair t < L / 2,
// K vectors of four equal lanes, ready to load: with K = 1 (oversampling
// twice) the one phase between the samples, which is symmetric itself; with
// K = 3 (four times) the even and odd parts of phase 1 (phase 3 is its
// mirror image: the sum of the two parts is phase 1's output, the difference
// phase 3's) and then phase 2, which is symmetric. 4 x H outputs of every
// phase at a time stay in registers across the taps.
template <std::size_t K, std::size_t L, std::size_t H>
float tussenpiek(const float* coef, const float* x, std::size_t n)
{
    static_assert(K == 1 || K == 3);
    constexpr std::size_t STAP = 4 * H;
    Vier hoogste{};
    std::size_t i = 0;
    for (; i + STAP <= n; i += STAP) {
        // Unrolled, so that the sums live in registers, not on the stack.
        Vier s[K][H] = {};
        for (std::size_t t = 0; t < L / 2; ++t) {
            Vier som[H], verschil[H];
#pragma GCC unroll 4
            for (std::size_t h = 0; h < H; ++h) {
                const Vier nieuw = lees_vier(x + i + 4 * h - t);
                const Vier oud = lees_vier(x + i + 4 * h - (L - 1 - t));
                som[h] = nieuw + oud;
                verschil[h] = nieuw - oud;
            }
#pragma GCC unroll 3
            for (std::size_t k = 0; k < K; ++k) {
                const Vier c = lees_vier(coef + 4 * (K * t + k));
#pragma GCC unroll 4
                for (std::size_t h = 0; h < H; ++h)
                    s[k][h] += c * (k == 1 ? verschil[h] : som[h]);
            }
        }
#pragma GCC unroll 4
        for (std::size_t h = 0; h < H; ++h) {
            if constexpr (K == 3) {
                hoogste = hoogste_van(hoogste, absoluut(s[0][h] + s[1][h]));
                hoogste = hoogste_van(hoogste, absoluut(s[0][h] - s[1][h]));
                hoogste = hoogste_van(hoogste, absoluut(s[2][h]));
            } else {
                hoogste = hoogste_van(hoogste, absoluut(s[0][h]));
            }
        }
    }
    float rest = std::max({hoogste[0], hoogste[1], hoogste[2], hoogste[3]});
    for (; i < n; ++i) {
        float s[K] = {};
        for (std::size_t t = 0; t < L / 2; ++t) {
            const float nieuw = *(x + i - t), oud = *(x + i - (L - 1 - t));
            for (std::size_t k = 0; k < K; ++k)
                s[k] += coef[4 * (K * t + k)] * (k == 1 ? nieuw - oud : nieuw + oud);
        }
        if constexpr (K == 3) {
            rest = std::max({rest, std::fabs(s[0] + s[1]), std::fabs(s[0] - s[1]), std::fabs(s[2])});
        } else {
            rest = std::max(rest, std::fabs(s[0]));
        }
    }
    return rest;
}

// The highest magnitude of x[0..n); a sample that is not a number is passed
// over.
float hoogste_monster(const float* x, std::size_t n)
{
    Vier hoogste{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        hoogste = hoogste_van(hoogste, absoluut(lees_vier(x + i)));
    float rest = std::max({hoogste[0], hoogste[1], hoogste[2], hoogste[3]});
    for (; i < n; ++i)
        rest = std::max(rest, std::fabs(x[i]));
    return rest;
}

} // namespace

void Warepiek::begin(int kanalen, unsigned long sr)
{
    kanalen_ = kanalen;
    factor_ = sr < 96000 ? 4 : sr < 192000 ? 2 : 0;
    coef_.clear();
    taps_ = 0;
    if (factor_ > 0) {
        // Phase p (1 to factor - 1) lies p / factor of a sample after the
        // sample TAPS / 2 - 1 back from the newest. Each phase's taps are
        // scaled to sum to 1, so that a steady level reads as itself.
        taps_ = TAPS;
        std::vector<std::vector<double>> c(factor_, std::vector<double>(taps_));
        for (unsigned p = 1; p < factor_; ++p) {
            double som = 0.0;
            for (std::size_t t = 0; t < taps_; ++t) {
                const double d =
                    static_cast<double>(TAPS / 2 - 1) + static_cast<double>(p) / factor_ - static_cast<double>(t);
                c[p][t] = kern(d, static_cast<double>(TAPS / 2));
                som += c[p][t];
            }
            for (double& w : c[p])
                w /= som;
        }
        // Per pair of taps t and TAPS - 1 - t, the vectors tussenpiek loads.
        std::vector<double> paren;
        for (std::size_t t = 0; t < taps_ / 2; ++t) {
            const std::size_t spiegel = taps_ - 1 - t;
            if (factor_ == 2) {
                paren.push_back(c[1][t]);
            } else {
                paren.push_back((c[1][t] + c[1][spiegel]) / 2.0);
                paren.push_back((c[1][t] - c[1][spiegel]) / 2.0);
                paren.push_back(c[2][t]);
            }
        }
        for (double w : paren)
            coef_.insert(coef_.end(), 4, static_cast<float>(w));
    }
    geschiedenis_ = taps_ > 0 ? taps_ - 1 : 0;
    invoer_.assign((geschiedenis_ + BLOK) * static_cast<std::size_t>(kanalen), 0.0f);
    pieken_.assign(static_cast<std::size_t>(kanalen), 0.0);
    monsterpieken_.assign(static_cast<std::size_t>(kanalen), 0.0);
}

void Warepiek::wis()
{
    std::fill(invoer_.begin(), invoer_.end(), 0.0f);
    std::fill(pieken_.begin(), pieken_.end(), 0.0);
    std::fill(monsterpieken_.begin(), monsterpieken_.end(), 0.0);
}

void Warepiek::voed(const float* blok, std::size_t frames)
{
    const auto k = static_cast<std::size_t>(kanalen_);
    const std::size_t rij = geschiedenis_ + BLOK;
    while (frames > 0) {
        const std::size_t n = std::min(frames, BLOK);
        for (std::size_t c = 0; c < k; ++c) {
            float* x = invoer_.data() + c * rij; // x[geschiedenis_ + i] is frame i of the block
            for (std::size_t i = 0; i < n; ++i)
                x[geschiedenis_ + i] = blok[i * k + c];
            monsterpieken_[c] = std::max(monsterpieken_[c], static_cast<double>(hoogste_monster(x + geschiedenis_, n)));
            float hoogste = 0.0f;
            if (factor_ == 4) hoogste = tussenpiek<3, TAPS, 2>(coef_.data(), x + geschiedenis_, n);
            if (factor_ == 2) hoogste = tussenpiek<1, TAPS, 4>(coef_.data(), x + geschiedenis_, n);
            pieken_[c] = std::max(pieken_[c], static_cast<double>(hoogste));
            std::copy(x + n, x + n + geschiedenis_, x);
        }
        blok += n * k;
        frames -= n;
    }
}
