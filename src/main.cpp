// Korvel-meter: command line, extra scales, then the device list or the window.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/analyse_opdracht.h"
#include "app/console.h"
#include "app/einde.h"
#include "app/luisteradres.h"
#include "app/meter.h"
#include "app/procesteken.h"
#include "app/weergavesysteem.h"
#include "app/zonder_venster.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/keuze.h"
#include "audio/terugluisteren.h"
#include "metering/getal.h"
#include "metering/modus.h"
#include "metering/stiltewacht.h"
#include "scales/extra_schalen.h"
#include "settings/mappen.h"
#include "ui/pictogram.h"

namespace {

const std::string STILTE_FOUT = "--silence neemt een heel aantal seconden, 1 tot " + std::to_string(STILTE_MAX_S);

// The modes the command line offers, out of all the meter has (MODI): the two
// broadcast ballistics; "peak" is chosen only in the settings file.
constexpr Modus OPDRACHTREGEL_MODI[] = {Modus::ppm, Modus::vu};

std::vector<std::string> opdrachtregel_modi()
{
    std::vector<std::string> namen;
    for (Modus m : OPDRACHTREGEL_MODI)
        namen.emplace_back(modus_naam(m));
    return namen;
}

// The names joined, each between `voor` and `na`, with `tussen` between them.
std::string opgesomd(const std::vector<std::string>& namen, const std::string& voor, const std::string& tussen,
                     const std::string& na)
{
    std::string tekst;
    for (const auto& naam : namen)
        tekst += (tekst.empty() ? "" : tussen) + voor + naam + na;
    return tekst;
}

// The parser's own words, in the program's language.
void nederlands(CLI::App& parser)
{
    auto f = parser.get_formatter();
    f->label("Usage", "Gebruik");
    f->label("OPTIONS", "OPTIES");
    f->label("INT", "GETAL");
    f->label("TEXT", "TEKST");
    const std::string modi = "{" + opgesomd(opdrachtregel_modi(), "", ",", "") + "}";
    f->label("TEXT:" + modi, modi);
    parser.option_defaults()->group("Opties");
    parser.set_help_flag("-h,--help", "deze hulp tonen en stoppen");
}

// One Dutch line for a malformed command line. The parser's own text names
// the option concerned, or lists what it did not expect after a colon.
std::string foutregel(const CLI::ParseError& e)
{
    const std::string tekst = e.what();
    std::string optie;
    for (const char* naam :
         {"--device", "--mode", "--scale", "--silence", "--log", "--metrics", "--analyse", "--target"}) {
        if (tekst.find(naam) != std::string::npos) optie = naam;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const auto dubbelepunt = tekst.find(": ");
        return "onverwacht: " + (dubbelepunt == std::string::npos ? tekst : tekst.substr(dubbelepunt + 2));
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return (optie.empty() ? "een optie" : optie) + " mist een waarde";
    if (optie == "--silence") return STILTE_FOUT;
    if (optie == "--metrics") return LUISTERADRES_FOUT;
    if (optie == "--mode") return "--mode neemt " + opgesomd(opdrachtregel_modi(), "\"", " of ", "\"");
    if (optie == "--target") return "--target neemt " + opgesomd(analyse_doelnamen(), "\"", " of ", "\"");
    return "ongeldige opdrachtregel";
}

// A switch takes no value: "--list=0" would otherwise be read as "off" and
// open the window the user did not ask for.
std::optional<std::string> schakelaar_met_waarde(const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") break;
        for (const char* naam : {"--list", "--loopback", "--loudness", "--headless", "--json", "--report"}) {
            if (arg.rfind(std::string(naam) + "=", 0) == 0) return std::string(naam) + " neemt geen waarde";
        }
    }
    return std::nullopt;
}

} // namespace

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
    CLI::App parser{"Digitale peakmeter, twee kanalen"};
    nederlands(parser);
    bool lijst = false;
    std::optional<std::string> apparaat_tekst;
    std::string modus = "ppm";
    std::optional<std::string> schaal;
    bool loopback = false;
    bool luidheid = false;
    bool zonder_venster = false;
    std::optional<std::string> stilte_tekst;
    std::optional<std::string> log_tekst;
    std::optional<std::string> metriek_tekst;
    parser.add_flag("--list", lijst, "alle ingangen tonen met hun sleutel en stoppen (met --json als JSON)");
    // Read as text: a key, or a device index, which is always decimal (the
    // parser's own integers guess the base from a leading "0" or "0x").
    parser.add_option("--device", apparaat_tekst, "sleutel of nummer van de ingang (zie --list)")
        ->type_name("SLEUTEL|NR");
    parser.add_option("--mode", modus)->check(CLI::IsMember(opdrachtregel_modi()));
    parser.add_option("--scale", schaal, "naam van de schaal");
    parser.add_flag("--loopback", loopback, "meet wat er naar de uitgang gaat (WASAPI, PipeWire, PulseAudio, JACK)");
    parser.add_flag("--loudness", luidheid, "toont ook de luidheid (EBU R128): M, S, I, LRA en ware piek");
    parser
        .add_option("--silence", stilte_tekst, "stiltealarm na zoveel seconden onder de drempel (standaard -50 dBFS)")
        ->type_name("SECONDEN");
    parser.add_option("--log", log_tekst, "schrijft elke seconde een regel CSV achteraan dit bestand")
        ->type_name("BESTAND");
    parser.add_flag("--headless", zonder_venster,
                    "meet zonder venster: elke statustekst als regel op de standaarduitvoer, einde bij SIGTERM");
    parser
        .add_option("--metrics", metriek_tekst,
                    "biedt de metingen aan Prometheus aan op /metrics (zonder adres alleen op deze machine)")
        ->type_name("[ADRES:]POORT");
    Analyseverzoek analyse;
    std::optional<std::string> taken_tekst;
    parser.add_option("--analyse", analyse.bestanden, "meet deze geluidsbestanden, zonder venster")
        ->type_name("BESTAND...");
    parser.add_option("--target", analyse.doel, "doel voor --analyse (anders het bewaarde)")
        ->check(CLI::IsMember(analyse_doelnamen()));
    parser.add_flag("--json", analyse.json, "--analyse en --list geven JSON");
    parser.add_flag("--report", analyse.rapport, "--analyse tekent ook een rapport per bestand (PNG)");
    parser.add_option("-j", taken_tekst, "zoveel bestanden tegelijk (standaard: een per kern)")->type_name("N");
    // Given twice, the last one counts, as on most command lines.
    for (const char* naam : {"--device", "--mode", "--scale", "--silence", "--log", "--metrics", "--target", "-j"})
        parser.get_option(naam)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    const auto fout = [&](const std::string& regel) {
        std::cerr << "fout: " << regel << "\n\n" << parser.help();
        return 2;
    };
    try {
        if (auto regel = schakelaar_met_waarde(args)) return fout(*regel);
        std::vector<const char*> c_args;
        for (const auto& a : args)
            c_args.push_back(a.c_str());
        parser.parse(static_cast<int>(c_args.size()), c_args.data());
    } catch (const CLI::CallForHelp&) {
        std::cout << parser.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return fout(foutregel(e));
    }
    if (apparaat_tekst && !is_index(*apparaat_tekst) && !is_sleutel(*apparaat_tekst))
        return fout("--device neemt een sleutel (zie --list, zoals \"alsa:pipewire\") of een nummer");
    std::optional<int> stilte;
    if (stilte_tekst) {
        stilte = lees_heel_getal(*stilte_tekst);
        if (!stilte || *stilte < 1 || *stilte > STILTE_MAX_S) return fout(STILTE_FOUT);
    }
    if (log_tekst && log_tekst->empty()) return fout("--log mist een bestandsnaam");
    std::optional<Luisteradres> metriek;
    if (metriek_tekst) {
        metriek = lees_luisteradres(*metriek_tekst);
        if (!metriek) return fout(LUISTERADRES_FOUT);
    }
    // The command line's texts are UTF-8 on every platform (argumenten).
    const auto als_pad = [](const std::string& t) { return std::filesystem::path(std::u8string(t.begin(), t.end())); };
    if (!analyse.bestanden.empty()) {
        if (lijst) return fout("--analyse en --list gaan niet samen");
        if (taken_tekst) {
            analyse.taken = lees_heel_getal(*taken_tekst);
            if (!analyse.taken || *analyse.taken < 1) return fout("-j neemt een heel getal van 1 of meer");
        }
        if (log_tekst) analyse.log = als_pad(*log_tekst);
        return voer_analyse_uit(analyse, argc, argv);
    }
    if (analyse.doel || (analyse.json && !lijst) || analyse.rapport || taken_tekst)
        return fout("--target, --json, --report en -j horen bij --analyse (--json ook bij --list)");

    Schalen schalen;
    laad_extra_schalen(schalen, zoek_mappen());
    if (loopback) bereid_terugluisteren_voor();

    if (lijst) {
        if (!start_geluidsbibliotheek()) {
            std::printf("%s ontbreekt: %s\n", GELUIDSBIBLIOTHEEK, geluidsbibliotheek_hint());
            return 1;
        }
        toon_apparaten(analyse.json);
        return 0;
    }

    Startkeuzes keuzes;
    keuzes.apparaat = apparaat_tekst;
    keuzes.modus = modus_uit_naam(modus).value_or(Modus::ppm);
    keuzes.modus_gegeven = parser.get_option("--mode")->count() > 0;
    keuzes.loopback = loopback;
    keuzes.luidheid = luidheid;
    keuzes.schaal = schaal;
    keuzes.stilte = stilte;
    keuzes.metriek = metriek;
    if (log_tekst) keuzes.log = als_pad(*log_tekst);

    if (zonder_venster) {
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
