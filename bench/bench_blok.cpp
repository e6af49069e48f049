// Cost of the input callback's work on one 256-frame block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "metering/blokanalyse.h"

static void BM_analyseer_blok(benchmark::State& state)
{
    const int kolommen = static_cast<int>(state.range(0));
    std::vector<float> blok(256 * kolommen);
    for (std::size_t i = 0; i < blok.size(); ++i)
        blok[i] = static_cast<float>(0.5 * std::sin(0.05 * i));
    Meetwaarden w;
    for (auto _ : state) {
        analyseer_blok(w, blok.data(), 256, kolommen, 48000.0, Modus::ppm);
        benchmark::DoNotOptimize(w.korr.load());
    }
}
BENCHMARK(BM_analyseer_blok)->Arg(1)->Arg(2);

BENCHMARK_MAIN();
