#include "metering/bereikmeter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double RELATIEVE_POORT = -20.0; // LU below the mean of the blocks above the absolute gate

// BS.1770: loudness = -0.691 + 10 log10(energy).
double naar_energie(double lufs) { return std::pow(10.0, (lufs + 0.691) / 10.0); }
double naar_lufs(double energie) { return 10.0 * std::log10(energie) - 0.691; }

struct Tabellen {
    std::array<double, Bereikmeter::BAKKEN + 1> grens; // energy at the bottom of each bin, and the top
    std::array<double, Bereikmeter::BAKKEN> midden;    // energy at the centre of each bin
};

const Tabellen& tabellen()
{
    static const Tabellen t = [] {
        Tabellen n;
        for (int i = 0; i <= Bereikmeter::BAKKEN; ++i)
            n.grens[static_cast<std::size_t>(i)] = naar_energie(-70.0 + i / 10.0);
        for (int i = 0; i < Bereikmeter::BAKKEN; ++i)
            n.midden[static_cast<std::size_t>(i)] = naar_energie(-69.95 + i / 10.0);
        return n;
    }();
    return t;
}

// The bin of an energy at or above the absolute gate; the top bin takes
// everything above it.
std::size_t bak(double energie)
{
    const auto& g = tabellen().grens;
    const auto boven = std::upper_bound(g.begin(), g.end() - 1, energie);
    return static_cast<std::size_t>(boven - g.begin()) - 1;
}

} // namespace

void Bereikmeter::tel(double energie)
{
    if (!(energie >= tabellen().grens[0])) return;
    ++bakken_[bak(energie)];
}

double Bereikmeter::bereik() const
{
    const Tabellen& t = tabellen();
    std::uint64_t aantal = 0;
    double som = 0.0;
    for (std::size_t i = 0; i < bakken_.size(); ++i) {
        aantal += bakken_[i];
        som += static_cast<double>(bakken_[i]) * t.midden[i];
    }
    if (aantal == 0) return 0.0;
    // The relative gate; a block in the gate's own bin counts when the bin's
    // centre is at or above it.
    const double poort = som / static_cast<double>(aantal) * std::pow(10.0, RELATIEVE_POORT / 10.0);
    std::size_t vanaf = 0;
    if (poort >= t.grens[0]) {
        vanaf = bak(poort);
        if (poort > t.midden[vanaf]) ++vanaf;
    }
    aantal = 0;
    for (std::size_t i = vanaf; i < bakken_.size(); ++i)
        aantal += bakken_[i];
    if (aantal == 0) return 0.0;
    // The blocks by rank from 0: the bins that hold ranks (n - 1) x 10 % and
    // (n - 1) x 95 %, rounded.
    const auto laag = static_cast<std::uint64_t>(static_cast<double>(aantal - 1) * 0.10 + 0.5);
    const auto hoog = static_cast<std::uint64_t>(static_cast<double>(aantal - 1) * 0.95 + 0.5);
    std::uint64_t tot = bakken_[vanaf];
    std::size_t i = vanaf;
    while (tot <= laag)
        tot += bakken_[++i];
    const double laag_lufs = naar_lufs(t.midden[i]);
    while (tot <= hoog)
        tot += bakken_[++i];
    return naar_lufs(t.midden[i]) - laag_lufs;
}
