#include "metering/warepiek.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr unsigned TAPS = 49;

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

// The highest magnitude of the outputs of P phases of L taps each over frames
// x[0..n), x holding L - 1 samples of history before it; coef[4 * (p * L + t)]
// is phase p's tap on the sample t back, four times over, ready to load as a
// vector. 4 x H outputs of every phase at a time
// stay in registers across the taps, each tap's inputs loaded once for all
// phases.
template <std::size_t P, std::size_t L, std::size_t H>
float tussenpiek(const float* coef, const float* x, std::size_t n)
{
    constexpr std::size_t STAP = 4 * H;
    Vier hoogste{};
    std::size_t i = 0;
    for (; i + STAP <= n; i += STAP) {
        // Unrolled, so that the sums live in registers, not on the stack.
        Vier s[P][H] = {};
        for (std::size_t t = 0; t < L; ++t) {
            Vier v[H];
#pragma GCC unroll 4
            for (std::size_t h = 0; h < H; ++h)
                v[h] = lees_vier(x + i + 4 * h - t);
#pragma GCC unroll 3
            for (std::size_t p = 0; p < P; ++p)
#pragma GCC unroll 4
                for (std::size_t h = 0; h < H; ++h)
                    s[p][h] += v[h] * lees_vier(coef + 4 * (p * L + t));
        }
#pragma GCC unroll 3
        for (std::size_t p = 0; p < P; ++p)
#pragma GCC unroll 4
            for (std::size_t h = 0; h < H; ++h)
                hoogste = hoogste_van(hoogste, absoluut(s[p][h]));
    }
    float rest = std::max({hoogste[0], hoogste[1], hoogste[2], hoogste[3]});
    for (; i < n; ++i)
        for (std::size_t p = 0; p < P; ++p) {
            float som = 0.0f;
            for (std::size_t t = 0; t < L; ++t)
                som += *(x + i - t) * coef[4 * (p * L + t)];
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
    coef_.clear();
    taps_ = 0;
    if (factor_ > 0) {
        // Tap j of the 49 belongs to phase j % factor and reads the sample
        // j / factor back. Phase 0's taps are zeros of the sinc but for the
        // centre, where sinc and window are both exactly 1.
        taps_ = (TAPS - 1) / factor_;
        coef_.assign((factor_ - 1) * taps_ * 4, 0.0f);
        for (unsigned j = 0; j < TAPS; ++j) {
            if (j % factor_ == 0) continue;
            const double m = static_cast<double>(j) - static_cast<double>(TAPS - 1) / 2.0;
            double c = std::sin(m * std::numbers::pi / factor_) / (m * std::numbers::pi / factor_);
            c *= 0.5 * (1 - std::cos(2 * std::numbers::pi * j / (TAPS - 1)));
            const std::size_t plek = 4 * ((j % factor_ - 1) * taps_ + j / factor_);
            std::fill_n(coef_.begin() + static_cast<std::ptrdiff_t>(plek), 4, static_cast<float>(c));
        }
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
            if (factor_ == 4) hoogste = tussenpiek<3, 12, 2>(coef_.data(), x + geschiedenis_, n);
            if (factor_ == 2) hoogste = tussenpiek<1, 24, 4>(coef_.data(), x + geschiedenis_, n);
            pieken_[c] = std::max(pieken_[c], static_cast<double>(hoogste));
            std::copy(x + n, x + n + geschiedenis_, x);
        }
        blok += n * k;
        frames -= n;
    }
}
