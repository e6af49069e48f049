// The file analysis's input side: whatever bytes an audio file holds, the
// measurement either gives figures that are numbers where they are given, or
// a Leesfout with a reason, and the JSON of either is written.
#include <cmath>

#include "app/analyse.h"
#include "app/analyse_uitvoer.h"
#include "app/geluidsbestand.h"
#include "steun.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    start_eigen_omgeving(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    const auto pad = schrijf_invoer("invoer.wav", data, grootte);
    Analyseopties opties;
    opties.doel = standaard_doelen().front();
    opties.naam = "invoer.wav";
    Uitkomst u{opties.naam, std::string()};
    try {
        const Analyse a = analyseer_bestand(pad, opties);
        eis(a.kanalen >= 1 && a.kanalen <= BESTAND_KANALEN_MAX, "kanalen buiten 1 tot 8");
        eis(a.sample_piek_db.size() == static_cast<std::size_t>(a.kanalen), "een piek per kanaal");
        for (double p : a.sample_piek_db)
            eis(std::isfinite(p), "piek geen getal");
        for (const auto& w : {a.waarden.geintegreerd, a.waarden.bereik, a.waarden.ware_piek, a.hoogste_m})
            eis(!w || std::isfinite(*w), "luidheid geen getal");
        u.uitslag = a;
    } catch (const Leesfout& e) {
        eis(*e.what() != '\0', "fout zonder reden");
        u.uitslag = std::string(e.what());
    }
    analyse_json({u}, opties.doel);
    analyse_tabel({u}, opties.doel);
    return 0;
}
