// The settings file as the window reads it at start. Whatever its bytes, the
// start choices come from their allowed sets, and
// the restored size fits the screen without going below the window's minimum.
#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

#include "audio/keuze.h"
#include "metering/modus.h"
#include "scales/schalen.h"
#include "settings/instellingen.h"
#include "steun.h"

namespace {

// The window's start and minimum size, as its constructor sets them.
constexpr QSize START_MAAT(1200, 270);
constexpr QSize MIN_MAAT(700, 250);

// Screens no smaller than the minimum (on a smaller one the minimum wins).
const QSize SCHERMEN[] = {{700, 250}, {1024, 768}, {1920, 1080}, {7680, 4320}};

const Schalen SCHALEN;

const std::vector<Ingang> APPARATEN = {{0, "alsa:jack", "jack", "ALSA", 2},
                                       {3, "jack:system", "system", "JACK Audio Connection Kit", 2},
                                       {7, "alsa:pulse", "pulse", "ALSA", 32}};

// The start choices the window makes from the saved settings with "--mode vu":
// the saved scale when it names one in the catalogue, the saved ballistics when they
// are one of the three modes, and the saved input (a key, or an entry text of
// earlier versions).
struct StartKeuze {
    std::optional<std::string> schaal;
    Modus ballistiek = Modus::vu;
    std::string ingang;
};

StartKeuze start_keuze(const Instellingen& bewaard)
{
    StartKeuze k;
    if (bewaard.schaal && SCHALEN.bevat(*bewaard.schaal)) k.schaal = bewaard.schaal;
    k.ballistiek = bewaard.ballistiek.value_or(k.ballistiek);
    k.ingang = bewaard.ingang.value_or("");
    return k;
}

QWidget* venster = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    start_eigen_omgeving(argc, argv);
    venster = new QWidget;
    venster->setMinimumSize(MIN_MAAT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    const auto pad = schrijf_invoer(INSTELLINGEN_BESTAND, data, grootte);
    const Instellingen bewaard = lees_instellingen(pad);

    const StartKeuze k = start_keuze(bewaard);
    eis(std::holds_alternative<Schaal>(SCHALEN.activeer(k.schaal.value_or(SCHALEN.namen().front()))),
        "gekozen schaal niet te activeren");
    eis(modus_uit_naam(modus_naam(k.ballistiek)) == k.ballistiek, "gekozen ballistiek onbekend");
    eis(kies_ingang(APPARATEN, std::nullopt, k.ingang) < APPARATEN.size(), "gekozen ingang buiten de lijst");

    // Restored as the window does: cut down to the screen, then the toolkit
    // holds it at the minimum.
    const auto& maat = bewaard.venster;
    eis(!maat || (maat->width() >= 0 && maat->height() >= 0), "negatieve bewaarde maat");
    for (const QSize& scherm : SCHERMEN) {
        venster->resize(START_MAAT);
        if (!maat) {
            eis(venster->size() == START_MAAT, "startmaat niet behouden");
            continue;
        }
        venster->resize(maat->boundedTo(scherm));
        const QSize echt = venster->size();
        eis(echt.width() >= MIN_MAAT.width() && echt.height() >= MIN_MAAT.height(), "venster kleiner dan minimum");
        eis(echt.width() <= scherm.width() && echt.height() <= scherm.height(), "venster groter dan het scherm");
        const bool past = maat->expandedTo(MIN_MAAT) == *maat && maat->boundedTo(scherm) == *maat;
        eis(!past || echt == *maat, "passende bewaarde maat niet hersteld");
    }
    return 0;
}
