#include "metering/warepiek.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr unsigned TAPS = 49;
constexpr double BIJNA_NUL = 0.000001; // a coefficient this small is left out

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
    som_.assign(BLOK, 0.0);
    pieken_.assign(static_cast<std::size_t>(kanalen), 0.0);
}

void Warepiek::wis()
{
    std::fill(invoer_.begin(), invoer_.end(), 0.0);
    std::fill(pieken_.begin(), pieken_.end(), 0.0);
}

void Warepiek::voed(const float* blok, std::size_t frames)
{
    if (fasen_.empty()) return;
    const auto k = static_cast<std::size_t>(kanalen_);
    const std::size_t rij = geschiedenis_ + BLOK;
    while (frames > 0) {
        const std::size_t n = std::min(frames, BLOK);
        for (std::size_t c = 0; c < k; ++c) {
            double* x = invoer_.data() + c * rij; // x[geschiedenis_ + i] is frame i of the block
            for (std::size_t i = 0; i < n; ++i)
                x[geschiedenis_ + i] = blok[i * k + c];
            float hoogste = 0.0f;
            for (const Fase& f : fasen_) {
                // libebur128's sum for one output: the taps in their order,
                // each added to a double that starts at 0.
                double* som = som_.data();
                std::fill_n(som, n, 0.0);
                for (std::size_t t = 0; t < f.coef.size(); ++t) {
                    const double coef = f.coef[t];
                    const double* bron = x + geschiedenis_ - f.terug[t];
                    for (std::size_t i = 0; i < n; ++i)
                        som[i] += bron[i] * coef;
                }
                for (std::size_t i = 0; i < n; ++i)
                    hoogste = std::max(hoogste, std::fabs(static_cast<float>(som[i])));
            }
            pieken_[c] = std::max(pieken_[c], static_cast<double>(hoogste));
            std::copy(x + n, x + n + geschiedenis_, x);
        }
        blok += n * k;
        frames -= n;
    }
}
