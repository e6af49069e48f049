// The cost of one display cycle on the GUI thread: the step, the recolouring
// and the repaint. Offscreen by default (into the window's backing store,
// without a display server's share); with QT_QPA_PLATFORM=xcb under an X
// server the cycle's requests go to it as in a run (the server's own work is
// not counted).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/meter.h"
#include "scales/schalen.h"
#include "ui/luidheidspaneel.h"

// Argument 1: the demo picture moving both bars and the correlation; 0: a
// still picture, no input and the bars at the floor; with --loudness
// (BM_cyclus_luid) its panel too, unlit.
static void cyclus(benchmark::State& state, bool luidheid)
{
    std::int64_t nu = 0;
    Startkeuzes keuzes;
    keuzes.klok = [&nu] { return nu; };
    keuzes.cyclus = false;
    keuzes.proefbeeld = state.range(0) != 0;
    keuzes.luidheid = luidheid;
    Meter m(Schalen(), keuzes);
    m.show();
    QApplication::processEvents();
    for (auto _ : state) {
        nu += 20;
        m.tik();
        QApplication::processEvents();
    }
}
static void BM_cyclus(benchmark::State& state) { cyclus(state, false); }
BENCHMARK(BM_cyclus)->ArgName("beweegt")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
static void BM_cyclus_luid(benchmark::State& state) { cyclus(state, true); }
BENCHMARK(BM_cyclus_luid)->ArgName("beweegt")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The loudness panel's share of a cycle with a moving reading: the readouts
// and the bar alone (0), and with the history strip following (1), whose
// scroll once a second is spread over the cycles in between.
static void BM_luidpaneel(benchmark::State& state)
{
    Historie h;
    Luidheidspaneel p(h, nullptr);
    p.resize(1100, p.sizeHint().height());
    p.show();
    QApplication::processEvents();
    Luidheidwaarden w;
    w.geintegreerd = -23.0;
    std::int64_t nu = 0;
    for (auto _ : state) {
        nu += 20;
        const double fase = static_cast<double>(nu % 7000) / 7000.0;
        w.kort = -30.0 + 15.0 * fase;
        w.momentaan = -28.0 + 12.0 * fase;
        p.laat_zien(&w);
        if (state.range(0)) {
            h.stap(nu, w.kort, w.momentaan);
            p.volg(w.geintegreerd);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_luidpaneel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
