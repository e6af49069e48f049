// Korvel-meter: command line, extra scales, then the device list or the window.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/analyse_opdracht.h"
#include "app/console.h"
#include "app/einde.h"
#include "app/meter.h"
#include "app/opdrachtregel.h"
#include "app/procesteken.h"
#include "app/weergavesysteem.h"
#include "app/zonder_venster.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/terugluisteren.h"
#include "scales/extra_schalen.h"
#include "settings/mappen.h"
#include "ui/pictogram.h"

int main(int argc, char** argv)
{
#ifndef _WIN32
    // Standard output whose reader is gone (a closed pipe, a collector that
    // restarts) fails the write instead of ending the run.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // For the installer: a meter runs (and on Windows its timer is not slowed).
    const Procesteken teken;
    Console console;
    const std::vector<std::string> args = argumenten(argc, argv);
    // Names the user's configuration folder (~/.config/korvel-meter), which
    // the extra scales search needs before the application object exists.
    QCoreApplication::setApplicationName(QStringLiteral("korvel-meter"));
    // Lets the desktop (Wayland above all) match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(PROGRAMMA_ID));
    Opdracht opdracht = lees_opdrachtregel(args);
    switch (opdracht.soort) {
    case Soort::hulp:
        std::cout << opdracht.hulp;
        return 0;
    case Soort::fout:
        std::cerr << "fout: " << opdracht.fout << "\n\n" << opdracht.hulp;
        return 2;
    case Soort::analyse:
        return voer_analyse_uit(opdracht.analyse, argc, argv);
    default:
        break;
    }
    Startkeuzes& keuzes = opdracht.keuzes;

    Schalen schalen;
    laad_extra_schalen(schalen, zoek_mappen());
    if (keuzes.loopback) bereid_terugluisteren_voor();

    if (opdracht.soort == Soort::lijst) {
        if (!start_geluidsbibliotheek()) {
            std::printf("%s ontbreekt: %s\n", GELUIDSBIBLIOTHEEK, geluidsbibliotheek_hint());
            return 1;
        }
        toon_apparaten(opdracht.analyse.json);
        return 0;
    }

    if (opdracht.soort == Soort::zonder_venster && keuzes.feeds) {
        // A feeds file with a fault is refused whole, before anything starts.
        auto feeds = lees_feeds(*keuzes.feeds);
        if (const auto* fout = std::get_if<std::string>(&feeds)) {
            std::cerr << "fout: --feeds " << *fout << "\n";
            return 2;
        }
        kies_platform_zonder_venster();
        QGuiApplication app(argc, argv);
        return draai_feeds(schalen, std::move(keuzes), std::get<std::vector<Feed>>(feeds), geluidsbibliotheek_hint());
    }
    if (opdracht.soort == Soort::zonder_venster) {
        kies_platform_zonder_venster();
        QGuiApplication app(argc, argv);
        return draai_zonder_venster(schalen, std::move(keuzes), geluidsbibliotheek_hint());
    }

    kies_weergavesysteem();
    QApplication app(argc, argv);
    // X11 shows no icon of the window's own without it (Wayland takes the
    // desktop entry's).
    app.setWindowIcon(programma_pictogram());
    keuzes.heeft_audio = std::nullopt;
    auto* meter = new Meter(schalen, std::move(keuzes));
    meter->setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+C in the terminal, or a log-out that signals the program, ends it
    // as a close of the window does.
    bij_einde([meter = QPointer<Meter>(meter)] {
        if (meter) meter->close();
    });
    // Everything the start prints has been printed: from here on the window
    // must outlive the console it was started from.
    console.maak_los();
    meter->show();
    return app.exec() == 0 ? 0 : 1;
}
