#include "metering/warepiek.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr unsigned TAPS = 49;
constexpr double BIJNA_NUL = 0.000001; // a coefficient this small is left out

// Two doubles side by side, one vector register (GCC's and Clang's vector
// extension); each lane computes as a plain double does.
using Twee = double __attribute__((vector_size(16)));

Twee lees_twee(const double* p)
{
    Twee v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Twee absoluut(Twee v) { return v < 0 ? -v : v; }
// The higher of each lane; a lane of `nieuw` that is not a number is passed
// over, as libebur128 passes over such an output.
Twee hoogste_van(Twee oud, Twee nieuw) { return nieuw > oud ? nieuw : oud; }

// The highest magnitude of one phase's outputs over frames x[0..n), each
// libebur128's sum: the taps in their order, added to a double that starts at
// 0. Eight outputs at a time stay in registers across the taps, two to a
// register: the compiler left to itself vectorises across the taps instead,
// which gathers and then adds one by one. libebur128 compares the outputs
// rounded to float; rounding keeps their order, so the highest is rounded
// once, at the end.
float fase_piek(const Warepiek::Fase& f, const double* x, std::size_t n)
{
    const std::size_t taps = f.coef.size();
    Twee hoogste{};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Twee s0{}, s1{}, s2{}, s3{};
        for (std::size_t t = 0; t < taps; ++t) {
            const Twee c{f.coef[t], f.coef[t]};
            const double* b = x + i - f.terug[t];
            s0 += lees_twee(b) * c;
            s1 += lees_twee(b + 2) * c;
            s2 += lees_twee(b + 4) * c;
            s3 += lees_twee(b + 6) * c;
        }
        for (const Twee s : {s0, s1, s2, s3})
            hoogste = hoogste_van(hoogste, absoluut(s));
    }
    double rest = std::max(hoogste[0], hoogste[1]);
    for (; i < n; ++i) {
        double som = 0.0;
        for (std::size_t t = 0; t < taps; ++t)
            som += *(x + i - f.terug[t]) * f.coef[t]; // x holds the history before it
        rest = std::max(rest, std::fabs(som));
    }
    return static_cast<float>(rest);
}

} // namespace

void Warepiek::begin(int kanalen, unsigned long sr)
{
    kanalen_ = kanalen;
    fasen_.clear();
    const unsigned factor = sr < 96000 ? 4 : sr < 192000 ? 2 : 0;
    if (factor > 0) {
        fasen_.resize(factor);
        for (unsigned j = 0; j < TAPS; ++j) {
            const double m = static_cast<double>(j) - static_cast<double>(TAPS - 1) / 2.0;
            double c = 1.0;
            if (std::fabs(m) > BIJNA_NUL) c = std::sin(m * std::numbers::pi / factor) / (m * std::numbers::pi / factor);
            c *= 0.5 * (1 - std::cos(2 * std::numbers::pi * j / (TAPS - 1)));
            if (std::fabs(c) > BIJNA_NUL) {
                fasen_[j % factor].coef.push_back(c);
                fasen_[j % factor].terug.push_back(j / factor);
            }
        }
    }
    geschiedenis_ = 0;
    for (const Fase& f : fasen_)
        for (std::size_t t : f.terug)
            geschiedenis_ = std::max(geschiedenis_, t);
    invoer_.assign((geschiedenis_ + BLOK) * static_cast<std::size_t>(kanalen), 0.0);
    pieken_.assign(static_cast<std::size_t>(kanalen), 0.0);
    monsterpieken_.assign(static_cast<std::size_t>(kanalen), 0.0);
}

void Warepiek::wis()
{
    std::fill(invoer_.begin(), invoer_.end(), 0.0);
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
            double* x = invoer_.data() + c * rij; // x[geschiedenis_ + i] is frame i of the block
            double monster = monsterpieken_[c];
            for (std::size_t i = 0; i < n; ++i) {
                x[geschiedenis_ + i] = blok[i * k + c];
                monster = std::max(monster, std::fabs(x[geschiedenis_ + i]));
            }
            monsterpieken_[c] = monster;
            float hoogste = 0.0f;
            for (const Fase& f : fasen_)
                hoogste = std::max(hoogste, fase_piek(f, x + geschiedenis_, n));
            pieken_[c] = std::max(pieken_[c], static_cast<double>(hoogste));
            std::copy(x + n, x + n + geschiedenis_, x);
        }
        blok += n * k;
        frames -= n;
    }
}
