#include "metering/warepiek.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr std::size_t TAPS_1 = 48; // first step, 2x the input's rate
constexpr std::size_t TAPS_2 = 8;  // second step, 4x
constexpr double BETA_1 = 8.0;     // Kaiser window: sidelobes about 80 dB down
constexpr double BETA_2 = 5.0;     // about 55 dB; the band it must stop is wide
constexpr std::size_t GESCHIEDENIS_1 = TAPS_1 - 1;
constexpr std::size_t GESCHIEDENIS_2 = TAPS_2 - 1;

// Four floats side by side, one SSE register (GCC's and Clang's vector
// extension); each lane computes as a plain float does.
using Vier = float __attribute__((vector_size(16)));

Vier lees_vier(const float* p)
{
    Vier v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void schrijf_vier(float* p, Vier v) { std::memcpy(p, &v, sizeof v); }

Vier absoluut(Vier v) { return v < 0 ? -v : v; }
// The higher of each lane; a lane of `nieuw` that is not a number is passed
// over, as libebur128 passes over such an output.
Vier hoogste_van(Vier oud, Vier nieuw) { return nieuw > oud ? nieuw : oud; }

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

// The taps of a half-band step of `taps` taps (even) between its input's
// samples, as the pairs halfband() takes them: the sinc at 0.5, 1.5, ...
// samples from the point, in a Kaiser window; scaled to sum to 1, so that a
// steady level reads as itself.
std::vector<float> halfband_taps(std::size_t taps, double beta)
{
    const std::size_t paren = taps / 2;
    std::vector<double> c(paren);
    double som = 0.0;
    for (std::size_t t = 0; t < paren; ++t) {
        const double d = static_cast<double>(paren - t) - 0.5; // outermost first
        const double r = d / static_cast<double>(paren);
        c[t] = std::sin(std::numbers::pi * d) / (std::numbers::pi * d) * bessel_i0(beta * std::sqrt(1.0 - r * r)) /
               bessel_i0(beta);
        som += 2.0 * c[t];
    }
    std::vector<float> vectoren;
    for (const double w : c)
        vectoren.insert(vectoren.end(), 4, static_cast<float>(w / som));
    return vectoren;
}

// The points halfway between the samples of x[0..n), x holding L - 1 samples
// of history before it: uit[i] lies between x[i - L / 2] and x[i - L / 2 + 1].
// Taps t and L - 1 - t are equal and work on the sum of their two samples.
// Stores the points in uit unless it is null; returns their highest
// magnitude. 4 x H points at a time stay in registers across the taps.
template <std::size_t L, std::size_t H> float halfband(const float* coef, const float* x, std::size_t n, float* uit)
{
    constexpr std::size_t STAP = 4 * H;
    Vier hoogste{};
    std::size_t i = 0;
    for (; i + STAP <= n; i += STAP) {
        Vier s[H] = {};
#pragma GCC unroll 24
        for (std::size_t t = 0; t < L / 2; ++t) {
            const Vier c = lees_vier(coef + 4 * t);
#pragma GCC unroll 4
            for (std::size_t h = 0; h < H; ++h)
                s[h] += c * (lees_vier(x + i + 4 * h - (L - 1 - t)) + lees_vier(x + i + 4 * h - t));
        }
#pragma GCC unroll 4
        for (std::size_t h = 0; h < H; ++h) {
            if (uit) schrijf_vier(uit + i + 4 * h, s[h]);
            hoogste = hoogste_van(hoogste, absoluut(s[h]));
        }
    }
    float rest = std::max({hoogste[0], hoogste[1], hoogste[2], hoogste[3]});
    for (; i < n; ++i) {
        float som = 0.0f;
        for (std::size_t t = 0; t < L / 2; ++t)
            som += coef[4 * t] * (*(x + i - (L - 1 - t)) + *(x + i - t));
        if (uit) uit[i] = som;
        rest = std::max(rest, std::fabs(som));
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
    const auto k = static_cast<std::size_t>(kanalen);
    stap1_ = halfband_taps(TAPS_1, BETA_1);
    stap2_ = halfband_taps(TAPS_2, BETA_2);
    invoer_.assign(factor_ > 0 ? (GESCHIEDENIS_1 + BLOK) * k : BLOK, 0.0f);
    dubbel_.assign(factor_ == 4 ? (GESCHIEDENIS_2 + 2 * BLOK) * k : 0, 0.0f);
    midden_.assign(factor_ == 4 ? BLOK : 0, 0.0f);
    pieken_.assign(k, 0.0);
    monsterpieken_.assign(k, 0.0);
}

void Warepiek::wis()
{
    wis_geschiedenis();
    std::fill(pieken_.begin(), pieken_.end(), 0.0);
    std::fill(monsterpieken_.begin(), monsterpieken_.end(), 0.0);
}

void Warepiek::wis_geschiedenis()
{
    std::fill(invoer_.begin(), invoer_.end(), 0.0f);
    std::fill(dubbel_.begin(), dubbel_.end(), 0.0f);
}

void Warepiek::voed(const float* blok, std::size_t frames)
{
    const auto k = static_cast<std::size_t>(kanalen_);
    const std::size_t h1 = factor_ > 0 ? GESCHIEDENIS_1 : 0;
    while (frames > 0) {
        const std::size_t n = std::min(frames, BLOK);
        for (std::size_t c = 0; c < k; ++c) {
            // x[i] is frame i of the block, history before it.
            float* x = invoer_.data() + (factor_ > 0 ? c * (h1 + BLOK) : 0) + h1;
            for (std::size_t i = 0; i < n; ++i)
                x[i] = blok[i * k + c];
            monsterpieken_[c] = std::max(monsterpieken_[c], static_cast<double>(hoogste_monster(x, n)));
            if (factor_ == 0) continue;
            float hoogste = halfband<TAPS_1, 4>(stap1_.data(), x, n, factor_ == 4 ? midden_.data() : nullptr);
            if (factor_ == 4) {
                // At twice the rate: the samples, as far as the first step
                // has reached, with its points between them; the second step
                // fills in the points between those.
                float* u = dubbel_.data() + c * (GESCHIEDENIS_2 + 2 * BLOK) + GESCHIEDENIS_2;
                for (std::size_t i = 0; i < n; ++i) {
                    u[2 * i] = *(x + i - TAPS_1 / 2);
                    u[2 * i + 1] = midden_[i];
                }
                hoogste = std::max(hoogste, halfband<TAPS_2, 4>(stap2_.data(), u, 2 * n, nullptr));
                std::copy(u + 2 * n - GESCHIEDENIS_2, u + 2 * n, u - GESCHIEDENIS_2);
            }
            pieken_[c] = std::max(pieken_[c], static_cast<double>(hoogste));
            std::copy(x + n - h1, x + n, x - h1);
        }
        blok += n * k;
        frames -= n;
    }
}
