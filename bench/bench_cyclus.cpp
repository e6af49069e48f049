// The cost of one display cycle on the GUI thread, with the demo picture
// moving both bars: the step, the recolouring and the repaint into the
// window's backing store (offscreen, so without the X server's share).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/meter.h"
#include "scales/schalen.h"

static void BM_cyclus(benchmark::State& state)
{
    std::int64_t nu = 0;
    Startkeuzes keuzes;
    keuzes.klok = [&nu] { return nu; };
    keuzes.cyclus = false;
    Meter m(Schalen(), keuzes);
    m.show();
    QApplication::processEvents();
    for (auto _ : state) {
        nu += 20;
        m.tik();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_cyclus)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
