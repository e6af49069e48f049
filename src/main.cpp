// Korvel-meter: command line, extra scales, then the device list or the window.
#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "audio/audiolaag.h"
#include "meter.h"
#include "scales/extra_schalen.h"

int main(int argc, char** argv)
{
    CLI::App parser{"Digitale peakmeter, twee kanalen"};
    bool lijst = false;
    std::optional<int> apparaat;
    std::string modus = "ppm";
    std::optional<std::string> schaal;
    bool loopback = false;
    parser.add_flag("--list", lijst, "alle ingangen tonen en stoppen");
    parser.add_option("--device", apparaat, "nummer van de ingang");
    parser.add_option("--mode", modus)->check(CLI::IsMember({"ppm", "vu"}));
    parser.add_option("--scale", schaal, "naam van de schaal");
    parser.add_flag("--loopback", loopback, "Windows WASAPI: meet wat er uit de luidsprekers gaat");
    try {
        parser.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return parser.exit(e);
    } catch (const CLI::ParseError& e) {
        parser.exit(e);
        return 2;
    }

    laad_extra_schalen();
    std::fflush(stdout);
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
