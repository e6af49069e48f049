// The cost of one display cycle on the GUI thread, with the demo picture
// moving both bars: the step, the recolouring and the repaint into the
// window's backing store (offscreen, so without the X server's share).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/meter.h"
#include "scales/schalen.h"
#include "ui/luidheidspaneel.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
