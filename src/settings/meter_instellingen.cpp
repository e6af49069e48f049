// The Meter's side of the settings file: read at start, written at close.
#include <QComboBox>
#include <QScreen>
#include <system_error>

#include "meter.h"
#include "settings/instellingen.h"
#include "settings/mappen.h"

Json Meter::laad_instellingen() { return lees_instellingen(instellingen_map() / INSTELLINGEN_BESTAND); }

void Meter::herstel_venster()
{
    auto maat = bewaarde_maat(bewaard);
    if (!maat) return;
    // A size saved on a larger screen would put the window's edges out of reach.
    if (QScreen* scherm = screen()) maat = maat->boundedTo(scherm->availableGeometry().size());
    resize(*maat);
}

void Meter::bewaar_instellingen()
{
    const Instellingen w{
        keuze ? keuze->currentText().toStdString() : std::string(),
        schaal_naam,
        modus_tekst(modus),
        std::to_string(width()) + "x" + std::to_string(height()),
    };
    const auto map = instellingen_map();
    // The user's configuration folder is made at the first save; a failure
    // shows in the write below.
    std::error_code geen;
    std::filesystem::create_directories(map, geen);
    // A settings file that cannot be written is simply not written.
    schrijf_veilig(map / INSTELLINGEN_BESTAND, instellingen_tekst(w));
}
