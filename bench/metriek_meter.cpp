// The meter without a window (the engine a service runs) on one input, with
// --loudness, --silence 3 and its metrics endpoint on the given port, for
// bench/metriek_last.sh. Prints, for every second, how often the display
// cycle ran in it, and at the end the mean.
//   metriek_meter SECONDS DEVICE PORT
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/meetkern.h"
#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "scales/schalen.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "gebruik: metriek_meter SECONDEN INGANG POORT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double seconden = std::atof(argv[1]);
    bool heeft_audio = false;
    audiodraad::doe_en_wacht([&heeft_audio] { heeft_audio = start_geluidsbibliotheek(); }, -1);
    if (!heeft_audio) return 1;

    Startkeuzes keuzes;
    keuzes.apparaat = argv[2];
    keuzes.luidheid = true;
    keuzes.stilte = 3;
    keuzes.metriek = Luisteradres{"127.0.0.1", std::atoi(argv[3])};
    keuzes.zonder_venster = true;
    keuzes.proefbeeld = false;
    keuzes.heeft_audio = true;
    Schalen schalen;
    Meetkern kern(schalen, std::move(keuzes));
    QObject::connect(&kern, &Meetkern::bericht,
                     [](const QString& t) { std::fprintf(stderr, "%s\n", t.toUtf8().constData()); });

    long tellen = 0;
    long seconde = 1;
    long tot_seconde = 0; // cycles before the second under way
    QElapsedTimer klok;
    QObject::connect(&kern, &Meetkern::getikt, [&] {
        ++tellen;
        if (klok.nsecsElapsed() >= seconde * 1'000'000'000LL) {
            std::printf("seconde %ld: %ld cycli\n", seconde, tellen - tot_seconde);
            std::fflush(stdout);
            tot_seconde = tellen;
            ++seconde;
        }
    });
    QTimer::singleShot(static_cast<int>(seconden * 1000), &app, &QCoreApplication::quit);
    kern.begin();
    if (kern.metriek_fout()) {
        std::fprintf(stderr, "%s\n", kern.metriek_fout()->toUtf8().constData());
        return 1;
    }
    klok.start();
    QCoreApplication::exec();
    const double duur = static_cast<double>(klok.nsecsElapsed()) / 1e9;
    kern.sluit(std::nullopt);
    std::printf("cycli per seconde: %.2f (doel 50)\n", static_cast<double>(tellen) / duur);
    return 0;
}
