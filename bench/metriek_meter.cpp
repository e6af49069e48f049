// The meter's window (demo picture, its real 20 ms timer) with the metrics
// endpoint beside it, handed a full set of figures after every display cycle
// as the running meter does. Prints the endpoint's port on the first line, so
// that a script can scrape or flood it, and at the end how often the display
// cycle ran meanwhile.
//   metriek_meter SECONDS
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/meter.h"
#include "app/metriekdienst.h"
#include "scales/schalen.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconden = argc > 1 ? std::atof(argv[1]) : 10.0;
    Schalen schalen;
    Meter meter(schalen);
    meter.show();
    auto* cyclus = meter.findChild<QTimer*>("cyclus");
    if (!cyclus) return 2;
    Metriekdienst dienst("0.1.0");
    if (auto fout = dienst.start({"127.0.0.1", 0})) {
        std::fprintf(stderr, "%s\n", fout->c_str());
        return 1;
    }
    std::printf("poort %d\n", dienst.poort());
    std::fflush(stdout);
    Metriekwaarden w;
    w.overs = {0, 0};
    w.correlatie = 1.0;
    w.momentaan_lufs = w.kort_lufs = w.geintegreerd_lufs = -23.0;
    w.bereik_lu = 0.0;
    w.ware_piek_dbtp = -22.9;
    w.doel_lufs = -23.0;
    w.tolerantie_lu = 1.0;
    w.plafond_dbtp = -1.0;
    w.stilte_s = 0.0;
    w.stiltealarm = false;
    w.stiltealarmen = 0;
    w.opname_actief = true;
    w.ingang = "system (JACK Audio Connection Kit)";
    long tellen = 0;
    long seconde = 1;
    long tot_seconde = 0; // cycles before the second under way
    QElapsedTimer klok;
    klok.start();
    QObject::connect(cyclus, &QTimer::timeout, [&] {
        const double db = -20.0 - static_cast<double>(tellen % 40);
        w.piek_dbfs = {db, db};
        w.niveau_dbfs = {db, db - 1.0};
        dienst.zet(w);
        ++tellen;
        if (klok.nsecsElapsed() >= seconde * 1'000'000'000LL) {
            std::printf("seconde %ld: %ld cycli\n", seconde, tellen - tot_seconde);
            std::fflush(stdout);
            tot_seconde = tellen;
            ++seconde;
        }
        if (klok.nsecsElapsed() >= seconden * 1e9) app.quit();
    });
    app.exec();
    std::printf("cycli per seconde: %.2f (doel 50)\n",
                static_cast<double>(tellen) / (static_cast<double>(klok.nsecsElapsed()) / 1e9));
    return 0;
}
