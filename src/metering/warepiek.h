// Warepiek: the true peak of a stream, per channel: the highest magnitude of
// the signal interpolated between its samples. The interpolation filter is
// libebur128's (1.2.6): a 49-tap Hann-windowed sinc that oversamples 4 times
// below 96 kHz and twice below 192 kHz; from 192 kHz on nothing is
// oversampled and the peak stays 0 (the sample peak is the true peak there).
//
// It works a block at a time, channel by channel, in single precision: the
// phases that fall between the samples are computed together, 8 outputs at a
// time in vector registers, each input sample loaded once for all of them.
// The phase that falls on the samples has one tap of exactly 1 (the sample
// itself), which the sample peak already holds, so it is left out. It reads
// what libebur128 reads to within float rounding (a few parts in 10^7) at
// about half the cost of the same filter in double precision, two to a
// register (a stereo 48 kHz second costs about 0.3 ms of one core).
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

private:
    static constexpr std::size_t BLOK = 1024; // frames worked at a time

    unsigned factor_ = 0;          // oversampling, 0 for none
    std::size_t taps_ = 0;         // per phase between the samples
    std::vector<float> coef_;      // [phase - 1][tap][4 copies]: tap t reads the sample t back from the newest
    std::size_t geschiedenis_ = 0; // samples of history the phases reach back
    int kanalen_ = 0;
    std::vector<float> invoer_; // per channel: its history, then the block
    std::vector<double> pieken_;
    std::vector<double> monsterpieken_;
};
