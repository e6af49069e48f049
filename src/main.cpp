// Korvel-meter: command line, extra scales, then the device list or the window.
#include <QApplication>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "audio/audiolaag.h"
#include "audio/terugluisteren.h"
#include "meter.h"
#include "scales/extra_schalen.h"

namespace {

// The parser's own words, in the program's language.
void nederlands(CLI::App& parser)
{
    auto f = parser.get_formatter();
    f->label("Usage", "Gebruik");
    f->label("OPTIONS", "OPTIES");
    f->label("INT", "GETAL");
    f->label("TEXT", "TEKST");
    f->label("TEXT:{ppm,vu}", "{ppm,vu}");
    parser.option_defaults()->group("Opties");
    parser.set_help_flag("-h,--help", "deze hulp tonen en stoppen");
}

// One Dutch line for a malformed command line. The parser's own text names
// the option concerned, or lists what it did not expect after a colon.
std::string foutregel(const CLI::ParseError& e)
{
    const std::string tekst = e.what();
    std::string optie;
    for (const char* naam : {"--device", "--mode", "--scale"}) {
        if (tekst.find(naam) != std::string::npos) optie = naam;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const auto dubbelepunt = tekst.find(": ");
        return "onverwacht: " + (dubbelepunt == std::string::npos ? tekst : tekst.substr(dubbelepunt + 2));
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return (optie.empty() ? "een optie" : optie) + " mist een waarde";
    if (optie == "--device") return "--device neemt een heel getal";
    if (optie == "--mode") return "--mode neemt \"ppm\" of \"vu\"";
    return "ongeldige opdrachtregel";
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App parser{"Digitale peakmeter, twee kanalen"};
    nederlands(parser);
    bool lijst = false;
    std::optional<int> apparaat;
    std::string modus = "ppm";
    std::optional<std::string> schaal;
    bool loopback = false;
    parser.add_flag("--list", lijst, "alle ingangen tonen en stoppen");
    parser.add_option("--device", apparaat, "nummer van de ingang");
    parser.add_option("--mode", modus)->check(CLI::IsMember({"ppm", "vu"}));
    parser.add_option("--scale", schaal, "naam van de schaal");
    parser.add_flag("--loopback", loopback, "meet wat er naar de uitgang gaat (WASAPI, PipeWire, PulseAudio, JACK)");
    try {
        parser.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << parser.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "fout: " << foutregel(e) << "\n\n" << parser.help();
        return 2;
    }

    laad_extra_schalen();
    std::fflush(stdout);
    if (loopback) bereid_terugluisteren_voor();
    HEEFT_AUDIO = start_audiolaag();

    if (lijst) {
        if (!HEEFT_AUDIO) {
            std::printf("%s ontbreekt: installeer het pakket libportaudio2 (Debian: apt-get install "
                        "libportaudio2)\n",
                        AUDIOLAAG);
            return 1;
        }
        toon_apparaten();
        return 0;
    }

    QApplication app(argc, argv);
    auto* meter = new Meter(apparaat, modus, loopback, schaal, HEEFT_AUDIO);
    meter->setAttribute(Qt::WA_DeleteOnClose);
    meter->show();
    return app.exec() == 0 ? 0 : 1;
}
