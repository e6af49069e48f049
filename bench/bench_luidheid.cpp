// Cost of the loudness measurement: voed() per 256-frame block on the audio
// thread, verwerk() per 20 ms display cycle on the GUI thread, and its two
// hot steps, the K-weighting and the true peak, per 100 ms block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <ebur128.h>

#include "metering/kweging.h"
#include "metering/luidheid.h"
#include "metering/warepiek.h"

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

constexpr std::size_t HONDERD_MS = 4800; // frames at 48 kHz

// Arg: columns, in the standard layout.
void BM_kweging(benchmark::State& state)
{
    const int kolommen = static_cast<int>(state.range(0));
    Kweging k;
    k.begin(standaard_indeling(kolommen), static_cast<unsigned long>(SR));
    const auto s = sinus(HONDERD_MS, kolommen);
    for (auto _ : state) {
        k.voed(s.data(), HONDERD_MS);
        benchmark::DoNotOptimize(k.neem_energie());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(HONDERD_MS));
}
BENCHMARK(BM_kweging)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

// The same step as libebur128 takes it (its filter, the short-term blocks of
// its range, and its energy of the 100 ms block), for comparison.
void BM_kweging_libebur128(benchmark::State& state)
{
    const int kolommen = static_cast<int>(state.range(0));
    ebur128_state* st = ebur128_init(static_cast<unsigned>(kolommen), static_cast<unsigned long>(SR),
                                     EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_LRA | EBUR128_MODE_HISTOGRAM);
    const auto s = sinus(HONDERD_MS, kolommen);
    for (auto _ : state) {
        ebur128_add_frames_float(st, s.data(), HONDERD_MS);
        double lufs = 0.0;
        ebur128_loudness_window(st, 100, &lufs);
        benchmark::DoNotOptimize(lufs);
    }
    ebur128_destroy(&st);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(HONDERD_MS));
}
BENCHMARK(BM_kweging_libebur128)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

// Args: columns, rate.
void BM_warepiek(benchmark::State& state)
{
    const int kolommen = static_cast<int>(state.range(0));
    Warepiek w;
    w.begin(kolommen, static_cast<unsigned long>(state.range(1)));
    const auto s = sinus(HONDERD_MS, kolommen);
    for (auto _ : state) {
        w.voed(s.data(), HONDERD_MS);
        benchmark::DoNotOptimize(w.piek(0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(HONDERD_MS));
}
BENCHMARK(BM_warepiek)->Args({2, 48000})->Args({6, 48000})->Args({2, 96000})->Unit(benchmark::kMicrosecond);

} // namespace
