#include "audio/ingangenbeheer.h"

#include <algorithm>

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/ingangen_lezen.h"
#include "audio/opnameketen.h"
#include "audio/terug.h"

namespace {

constexpr double LIJST_MAX = 5.0; // s the GUI thread waits for the first list
constexpr int RUST_MS = 300;      // ms of quiet that end a burst of device changes

} // namespace

Ingangenbeheer::Ingangenbeheer(QObject* ouder) : QObject(ouder)
{
    rust.setSingleShot(true);
    rust.setInterval(RUST_MS);
    connect(&rust, &QTimer::timeout, this, &Ingangenbeheer::weeg_wijziging);
}

Ingangenbeheer::~Ingangenbeheer() = default;

void Ingangenbeheer::zet_audio(bool heeft_audio)
{
    audio = heeft_audio;
    if (!audio || wacht) return;
    // The watch calls on a thread of its own; the change is handled here.
    wacht = bewaak_apparaten([eigenaar = QPointer<Ingangenbeheer>(this)](Apparaatwijziging w) {
        terug_naar(eigenaar, [w](Ingangenbeheer& b) { b.apparaten_gewijzigd(w); });
    });
}

void Ingangenbeheer::meld_aan(Lijstvolger* volger) { volgers.push_back(volger); }

void Ingangenbeheer::meld_af(Lijstvolger* volger)
{
    volgers.erase(std::remove(volgers.begin(), volgers.end(), volger), volgers.end());
    open_geeindigd();
}

std::optional<std::vector<Ingang>> Ingangenbeheer::lijst_bij_start()
{
    if (!audio) return std::vector<Ingang>{};
    std::vector<std::shared_ptr<Opnamestaat>> staten;
    for (const auto* v : volgers)
        staten.push_back(v->opnamestaat());
    // Read on the audio thread, which is idle now that the audio library has
    // started; a list that takes longer than this is not waited for. A list
    // read before serves a capture that starts later, which still needs what
    // that list teaches its own state.
    auto gevonden = std::make_shared<std::optional<std::vector<Ingang>>>(lijst);
    const bool klaar = audiodraad::doe_en_wacht(
        [staten, gevonden] {
            if (!*gevonden) *gevonden = lees_ingangen();
            if ((*gevonden)->empty()) return;
            for (const auto& s : staten)
                Opnameketen::na_nieuwe_lijst(*s);
        },
        LIJST_MAX);
    if (!klaar) return std::nullopt;
    lijst = std::move(*gevonden);
    return lijst;
}

bool Ingangenbeheer::iemand_bezig() const
{
    return std::any_of(volgers.begin(), volgers.end(), [](const Lijstvolger* v) { return v->bezig(); });
}

void Ingangenbeheer::ververs(const QString& tekst)
{
    // Asked while a read runs (a device came meanwhile): read once more after it.
    if (!gevraagd) gevraagd = tekst;
    if (!leest && !iemand_bezig()) lees_opnieuw();
}

void Ingangenbeheer::open_geeindigd()
{
    if (gevraagd && !leest && !iemand_bezig()) lees_opnieuw();
}

void Ingangenbeheer::lees_opnieuw()
{
    const QString tekst = gevraagd.value_or(QStringLiteral("ingangen opnieuw lezen"));
    gevraagd.reset();
    is_verouderd = false;
    leest = true;
    std::vector<std::shared_ptr<Opnamestaat>> staten;
    for (auto* v : volgers) {
        // A tone's stream closes first: its close is queued before the task below.
        v->lijst_verdwijnt(tekst);
        staten.push_back(v->opnamestaat());
    }
    audiodraad::doe([staten, eigenaar = QPointer<Ingangenbeheer>(this)] {
        // With every stream closed, PortAudio starts anew and finds the devices of now.
        for (const auto& s : staten)
            Opnameketen::voor_nieuwe_lijst(s);
        Pa_Terminate();
        const bool ok = start_geluidsbibliotheek();
        std::vector<Ingang> nieuw;
        if (ok) nieuw = lees_ingangen();
        if (!nieuw.empty()) {
            for (const auto& s : staten)
                Opnameketen::na_nieuwe_lijst(*s);
        }
        terug_naar(eigenaar,
                   [ok, nieuw = std::move(nieuw)](Ingangenbeheer& b) mutable { b.gelezen(ok, std::move(nieuw)); });
    });
}

void Ingangenbeheer::gelezen(bool heeft_audio, std::vector<Ingang> nieuw)
{
    leest = false;
    lijst = std::move(nieuw);
    // A capture may open at once, and a read asked meanwhile waits for it.
    const std::vector<Lijstvolger*> nu = volgers;
    for (auto* v : nu)
        v->lijst_gelezen(heeft_audio, *lijst);
    open_geeindigd();
}

void Ingangenbeheer::apparaten_gewijzigd(Apparaatwijziging wijziging)
{
    if (!audio) return;
    // A device that comes or goes outweighs a new default output in the same burst.
    if (!gemeld || wijziging == Apparaatwijziging::lijst) gemeld = wijziging;
    rust.start();
}

void Ingangenbeheer::weeg_wijziging()
{
    if (!gemeld) return;
    const bool standaarduitgang = *gemeld == Apparaatwijziging::standaarduitgang;
    gemeld.reset();
    // The list is read now when any capture needs it now; else when one of
    // them asks (the user opens the list, a measurement falls silent).
    Verversen wat = Verversen::niet;
    for (const auto* v : volgers) {
        const Verversen deze = v->bij_wijziging(standaarduitgang);
        if (deze == Verversen::nu) wat = Verversen::nu;
        if (deze == Verversen::bij_openen && wat == Verversen::niet) wat = Verversen::bij_openen;
    }
    if (wat == Verversen::nu) {
        ververs(QStringLiteral("ingangen opnieuw lezen"));
    } else if (wat == Verversen::bij_openen) {
        is_verouderd = true;
    }
}

void Ingangenbeheer::lijst_geopend()
{
    if (is_verouderd) ververs(QStringLiteral("ingangen opnieuw lezen"));
}
