// The silence beside a loopback capture on Windows code paths, for
// test_wine_stille_uitgang.py, which watches the tests' PipeWire meanwhile.
//   stille_uitgang_proef houd   plays the silence that the loopback device of
//                               the default output needs, prints "speelt:
//                               {output}", and ends it after a line on stdin
//   stille_uitgang_proef meter  opens a WASAPI input as --loopback does,
//                               prints the status text of the outcome, and
//                               closes after a line on stdin
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <pa_win_wasapi.h>

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/stille_uitgang.h"
#include "audio/terugluisteren.h"

namespace {

// The first WASAPI input that is not a loopback device.
int wasapi_ingang()
{
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (Pa_GetHostApiInfo(d->hostApi)->type == paWASAPI && d->maxInputChannels > 0 && PaWasapi_IsLoopback(i) != 1)
            return i;
    }
    return paNoDevice;
}

int houd()
{
    std::unique_ptr<StilleUitgang> stil;
    std::string uitgang;
    audiodraad::doe_en_wacht(
        [&] {
            const Terugluisteren terug;
            const int lus = terug.te_openen(wasapi_ingang(), Keuzegrond::start);
            const int u = stille_uitgang_voor(lus);
            stil = std::make_unique<StilleUitgang>(u);
            if (u >= 0) uitgang = Pa_GetDeviceInfo(u)->name;
        },
        -1);
    std::cout << (stil->speelt() ? "speelt: " + uitgang : std::string("speelt niet")) << std::endl;
    std::string regel;
    std::getline(std::cin, regel);
    audiodraad::doe_en_wacht([&] { stil.reset(); }, -1);
    std::cout << "dicht" << std::endl;
    return 0;
}

int meter()
{
    // The input is chosen from the list, as a user chooses it (an input named
    // by --device would be measured itself).
    Ingangenbeheer ingangen;
    Opname opname(ingangen, Modus::ppm, true, "");
    opname.zet_audio(true);
    QString uitkomst;
    QObject::connect(&opname, &Opname::status, [&](const QString& t) { uitkomst = t; });
    const int ingang = wasapi_ingang();
    // The start's open, then the open of the choice below (made while the
    // start's runs); with --loopback the entry measured may be another's.
    int klaar = 0;
    QObject::connect(&opname, &Opname::open_klaar, [&] {
        if (++klaar == 2) QCoreApplication::quit();
    });
    opname.start(std::nullopt);
    std::string sleutel;
    for (const Ingang& i : opname.ingangen())
        if (i.index == ingang) sleutel = i.sleutel;
    if (sleutel.empty()) return 1;
    opname.kies(sleutel);
    QCoreApplication::exec();
    std::cout << uitkomst.toStdString() << std::endl;
    std::string regel;
    std::getline(std::cin, regel);
    opname.sluit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || !start_geluidsbibliotheek()) return 2;
    const std::string wat = argv[1];
    return wat == "houd" ? houd() : wat == "meter" ? meter() : 2;
}
