// How often the display cycle really runs: the window with its own 20 ms
// timer and the demo picture, counted over a few seconds of the steady clock.
// Prints the rate; ends with status 1 when it is more than 5 % off 50 Hz:
// each cycle's 20 ms start after the last one ended, so its own run time (and
// on a busy machine the wait for the processor) comes on top. Windows' coarse
// system timer (15.6 ms steps) would give about 32 Hz.
//   cyclus_tempo [SECONDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/meter.h"
#include "scales/schalen.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconden = argc > 1 ? std::atof(argv[1]) : 5.0;
    Schalen schalen;
    Meter meter(schalen);
    meter.show();
    auto* cyclus = meter.findChild<QTimer*>("cyclus");
    if (!cyclus) return 2;
    long tellen = 0;
    QElapsedTimer klok;
    QObject::connect(cyclus, &QTimer::timeout, [&] {
        // The first second lets the start settle.
        if (!klok.isValid()) {
            klok.start();
            return;
        }
        ++tellen;
        if (klok.nsecsElapsed() >= seconden * 1e9) app.quit();
    });
    app.exec();
    const double tempo = static_cast<double>(tellen) / (static_cast<double>(klok.nsecsElapsed()) / 1e9);
    std::printf("cycli per seconde: %.2f (doel 50)\n", tempo);
    return std::abs(tempo - 50.0) <= 2.5 ? 0 : 1;
}
