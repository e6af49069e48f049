// Cost of the loudness measurement: voed() per 256-frame block on the audio
// thread, and verwerk() per 20 ms display cycle on the GUI thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "metering/luidheid.h"

namespace {

constexpr double SR = 48000.0;
constexpr std::size_t BLOK = 256;
constexpr std::size_t CYCLUS = 960; // frames in 20 ms at 48 kHz

std::vector<float> sinus(std::size_t frames, int kolommen)
{
    std::vector<float> s(frames * kolommen);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < kolommen; ++c)
            s[i * kolommen + c] = static_cast<float>(0.1 * std::sin(2.0 * M_PI * 997.0 * i / SR + c));
    return s;
}

// Feeds one cycle's worth in capture-sized blocks.
void voed_cyclus(Luidheid& l, const std::vector<float>& s, int kolommen)
{
    for (std::size_t f = 0; f < CYCLUS; f += BLOK)
        l.voed(s.data() + f * kolommen, std::min(BLOK, CYCLUS - f), kolommen);
}

void BM_voed(benchmark::State& state)
{
    const int kolommen = static_cast<int>(state.range(0));
    Luidheid l;
    l.begin(kolommen, SR);
    const auto s = sinus(BLOK, kolommen);
    std::size_t n = 0;
    for (auto _ : state) {
        l.voed(s.data(), BLOK, kolommen);
        if (++n % 150 == 0) { // the ring holds 187 blocks: empty it before it overflows
            state.PauseTiming();
            l.verwerk();
            state.ResumeTiming();
        }
    }
    state.counters["verloren"] = static_cast<double>(l.verloren_frames());
}
BENCHMARK(BM_voed)->Arg(1)->Arg(2);

// Args: columns, true peak on (1) or off (0). The measurement runs 4 s first,
// so that every window is full and every value is read.
void BM_verwerk(benchmark::State& state)
{
    const int kolommen = static_cast<int>(state.range(0));
    Luidheid l;
    l.begin(kolommen, SR, state.range(1) != 0);
    const auto s = sinus(CYCLUS, kolommen);
    for (int i = 0; i < 200; ++i) {
        voed_cyclus(l, s, kolommen);
        l.verwerk();
    }
    for (auto _ : state) {
        state.PauseTiming();
        voed_cyclus(l, s, kolommen);
        state.ResumeTiming();
        l.verwerk();
        benchmark::DoNotOptimize(l.lees());
    }
}
BENCHMARK(BM_verwerk)->Args({1, 0})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

} // namespace
