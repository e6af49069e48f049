// Warepiek: the true peak of a stream, per channel: the highest magnitude of
// the signal interpolated between its samples. Below 96 kHz it oversamples 4
// times, below 192 kHz twice; from 192 kHz on nothing is oversampled and the
// peak stays 0 (the sample peak is the true peak there).
//
// It oversamples in two steps of two, each a half-band filter: a
// Kaiser-windowed sinc cut off at the Nyquist frequency of its input, whose
// taps on the input's own samples are zeros but for the centre. So each step
// only computes the points halfway between its input's samples, and its taps
// mirror each other, which halves the multiplications again. The first step
// has 48 taps: a limited or clipped master has its overs up near the Nyquist
// frequency, where the usual 49-tap 4x example filter (12 taps per phase) has
// long rolled off and reads up to 0.9 dB low. The second step works on a
// signal that holds nothing in the upper half of its band and needs 8 taps.
// On clipped pink noise and sines near 20 kHz it reads within 0.1 dB of a
// long resampler (tests/test_warepiek.cpp); where a signal is loud right up to
// the Nyquist frequency, the reading depends on where a filter cuts in the
// last kilohertz below it, and long resamplers differ among themselves by
// tenths of a decibel there.
//
// It works a block at a time, channel by channel, in single precision, four
// outputs to a vector register and 16 at a time. The points on the samples
// are the samples themselves, which the sample peak already holds, so they
// are left out. The interpolated points trail the input by 25 samples.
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

    // The stream broke off and another one follows: the history is silence
    // again, so that the jump between the two does not ring in the peak; the
    // peaks so far stay.
    void wis_geschiedenis();

private:
    static constexpr std::size_t BLOK = 1024; // frames worked at a time

    unsigned factor_ = 0; // oversampling, 0 for none
    int kanalen_ = 0;
    std::vector<float> stap1_;  // per pair of taps of the first step, outermost first, four equal lanes
    std::vector<float> stap2_;  // and of the second
    std::vector<float> invoer_; // per channel: its history, then the block
    std::vector<float> dubbel_; // per channel, at twice the rate: its history, then the block (4x only)
    std::vector<float> midden_; // the first step's points of one channel's block
    std::vector<double> pieken_;
    std::vector<double> monsterpieken_;
};
