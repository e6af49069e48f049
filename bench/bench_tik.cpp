// Cost of one display cycle of the full window with a moving level.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "meter.h"

static void BM_tik(benchmark::State& state)
{
    Meter m(std::nullopt, "ppm", false, std::nullopt, false);
    m.show();
    QApplication::processEvents();
    for (auto _ : state) {
        m.tik();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_tik);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
