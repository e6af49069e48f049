// Warepiek: the true peak of a stream, per channel: the highest magnitude of
// the signal interpolated between its samples. Below 96 kHz it oversamples 4
// times, below 192 kHz twice; from 192 kHz on nothing is oversampled and the
// peak stays 0 (the sample peak is the true peak there).
//
// The interpolation filter is a Kaiser-windowed sinc cut off at the input's
// Nyquist frequency, 48 taps per phase. The 12 taps per phase of the usual
// 49-tap example roll off well below 20 kHz at 48 kHz, and a limited or
// clipped master has its overs up there: on pink noise driven 6 to 12 dB into
// clipping that filter reads 0.3 to 0.6 dB under a long resampler, this one
// within 0.1 dB on most such signals (tests/test_warepiek.cpp). Where the
// signal is loud right up to the Nyquist frequency, the reading depends on
// how a filter treats the last kilohertz below it, where even long
// resamplers differ by tenths of a decibel.
//
// It works a block at a time, channel by channel, in single precision: the
// phases that fall between the samples are computed together, 8 outputs at a
// time in vector registers, each input sample loaded once for all of them,
// and the filter's symmetry halves the multiplications. The phase that falls
// on the samples is the samples themselves, which the sample peak already
// holds, so it is left out. A stereo 48 kHz second costs about 0.6 ms of one
// core (the 49-tap example filter 0.35 ms).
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
    std::vector<float> coef_;      // per pair of taps, its vectors of 4 equal lanes (see tussenpiek)
    std::size_t geschiedenis_ = 0; // samples of history the phases reach back
    int kanalen_ = 0;
    std::vector<float> invoer_; // per channel: its history, then the block
    std::vector<double> pieken_;
    std::vector<double> monsterpieken_;
};
