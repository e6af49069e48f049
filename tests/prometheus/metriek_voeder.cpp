// A stand-in for a meter in the Prometheus tests: it serves the metrics
// endpoint and hands it, every 20 ms, the figures a meter with --loudness
// and --silence shows for a -14 dBFS sine on both channels, and after that
// for digital silence. It ends on SIGTERM or SIGINT.
//
//   metriek_voeder --metrics [ADRES:]POORT [--toon SECONDEN] [--silence SECONDEN] [--ingang NAAM]
//
// A port that cannot be had is told on standard error, with status 1, as the
// meter does without its window.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "app/luisteradres.h"
#include "app/metriekdienst.h"

namespace {

std::atomic<bool> stoppen{false};

void stop(int) { stoppen = true; }

Metriekwaarden op(double t, double toon_s, double stilte_na_s, const std::string& ingang)
{
    Metriekwaarden w;
    w.opname_actief = true;
    w.ingang = ingang;
    w.overs = {0, 0};
    w.doel_lufs = -14.0;
    w.tolerantie_lu = 1.0;
    w.plafond_dbtp = -1.0;
    w.geintegreerd_lufs = -14.0;
    w.bereik_lu = 0.0;
    w.ware_piek_dbtp = -14.0;
    w.stiltealarmen = 0;
    if (t < toon_s) {
        w.piek_dbfs = {-14.0, -14.0};
        w.niveau_dbfs = {-14.0, -14.0};
        w.correlatie = 1.0;
        w.momentaan_lufs = -14.0;
        w.kort_lufs = -14.0;
        w.stilte_s = 0.0;
        w.stiltealarm = false;
        return w;
    }
    // Digital silence: no loudness to show, the silence counting.
    w.piek_dbfs = {-140.0, -140.0};
    w.niveau_dbfs = {-140.0, -140.0};
    w.correlatie = 0.0;
    w.stilte_s = static_cast<double>(static_cast<long>(t - toon_s));
    w.stiltealarm = t - toon_s >= stilte_na_s;
    if (*w.stiltealarm) w.stiltealarmen = 1;
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<Luisteradres> adres;
    double toon_s = 10.0;
    double stilte_na_s = 3.0;
    // A name as hostile as a driver may give: quotes, a backslash, a line
    // break and letters beyond ASCII, all of which the page must carry.
    std::string ingang = "Lijn \"Studio Ä\" C:\\in\n2 – 麦克风";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string optie = argv[i];
        if (optie == "--metrics") adres = lees_luisteradres(argv[i + 1]);
        if (optie == "--toon") toon_s = std::atof(argv[i + 1]);
        if (optie == "--silence") stilte_na_s = std::atof(argv[i + 1]);
        if (optie == "--ingang") ingang = argv[i + 1];
    }
    if (!adres) {
        std::cerr << "fout: " << LUISTERADRES_FOUT << "\n";
        return 2;
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    Metriekdienst dienst("0.1.0");
    if (auto fout = dienst.start(*adres)) {
        std::cerr << *fout << "\n";
        return 1;
    }
    const auto begin = std::chrono::steady_clock::now();
    while (!stoppen) {
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - begin;
        dienst.zet(op(t.count(), toon_s, stilte_na_s, ingang));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}
