// Warepiek: the true peak of a stream, per channel: the highest magnitude of
// the signal interpolated between its samples. The interpolation is
// libebur128's (1.2.6): a 49-tap Hann-windowed sinc that oversamples 4 times
// below 96 kHz and twice below 192 kHz; from 192 kHz on nothing is
// oversampled and the peak stays 0 (the sample peak is the true peak there).
// It computes the same sums in the same order, so it reads exactly what
// libebur128 reads, but a block at a time, tap by tap over the whole block,
// which the compiler turns into vector code: libebur128 steps through its
// taps sample by sample with a ring index, and spent four fifths of a file
// analysis there.
#pragma once

#include <cstddef>
#include <vector>

class Warepiek {
public:
    // A new measurement of `kanalen` interleaved channels at sr Hz; allocates.
    void begin(int kanalen, unsigned long sr);

    // Adds `frames` frames of interleaved samples. Allocates nothing.
    void voed(const float* blok, std::size_t frames);

    // The highest interpolated magnitude of the channel since begin or wis.
    double piek(int kanaal) const { return pieken_[static_cast<std::size_t>(kanaal)]; }

    // The highest sample magnitude of the channel since begin or wis, as
    // libebur128's sample peak reads it.
    double monsterpiek(int kanaal) const { return monsterpieken_[static_cast<std::size_t>(kanaal)]; }

    // Starts over, as a fresh measurement: the history is silence again.
    void wis();

    // One phase of the interpolation: its taps' coefficients and how many
    // samples back from the newest each one reads.
    struct Fase {
        std::vector<double> coef;
        std::vector<std::size_t> terug;
    };

private:
    static constexpr std::size_t BLOK = 1024; // frames worked at a time

    std::vector<Fase> fasen_;
    std::size_t geschiedenis_ = 0; // samples of history the phases reach back
    int kanalen_ = 0;
    std::vector<double> invoer_; // per channel: its history, then the block
    std::vector<double> pieken_;
    std::vector<double> monsterpieken_;
};
