#include "audio/opname.h"

#include <algorithm>

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/ingangen_lezen.h"
#include "audio/klok.h"
#include "audio/terug.h"

namespace {

constexpr double HERVAT_MIN = 2.5;  // s between two restarts of the watchdog
constexpr double OPNIEUW_MIN = 2.5; // s before the first try after a failed open, in runs that watch
constexpr double OPNIEUW_MAX = 30.0;

} // namespace

Opname::Opname(Ingangenbeheer& b, Modus modus, bool loopback, std::string bewaard_arg, QObject* ouder)
    : QObject(ouder), beheer(b), keten(modus, loopback), bewaard(std::move(bewaard_arg))
{
    connect(&keten, &Opnameketen::geopend, this, &Opname::klaar);
    beheer.meld_aan(this);
}

void Opname::zet_audio(bool heeft_audio)
{
    audio = heeft_audio;
    is_demo = !heeft_audio;
    beheer.zet_audio(heeft_audio);
}

Opname::~Opname()
{
    beheer.meld_af(this);
    sluit();
}

void Opname::start(std::optional<std::string> apparaat)
{
    gevraagd = std::move(apparaat);
    zoek_ingangen();
    gestart = true;
    wens = wens_bij_start(lijst, gevraagd, bewaard);
    positie_open = lijst.empty() ? 0 : kies_ingang(lijst, gevraagd, bewaard);
    emit ingangen_vernieuwd();
    if (afwezig()) {
        meld_afwezig();
    } else if (!lijst.empty()) {
        open(positie_open);
    } else if (herhalen && audio) {
        // A run that watches waits for its input: the device watch reads the
        // list again when a server or device comes, and a try now and then
        // finds one that no watch tells of.
        plan_nieuwe_poging();
    }
}

QString Opname::plan_nieuwe_poging()
{
    wachttijd = wachttijd == 0.0 ? OPNIEUW_MIN : std::min(2.0 * wachttijd, OPNIEUW_MAX);
    opnieuw_om = monotone_tijd() + wachttijd;
    return QStringLiteral("; opnieuw over %1 s").arg(wachttijd);
}

void Opname::kies(const std::string& sleutel)
{
    const auto positie = zoek_ingang(lijst, sleutel);
    if (!positie || is_index(sleutel)) return;
    wens = lijst[*positie].sleutel;
    opnieuw_om.reset();
    if (open_bezig) {
        na_open = positie;
        return;
    }
    open(*positie);
}

bool Opname::afwezig() const { return streng && gevraagd && !lijst.empty() && !zoek_ingang(lijst, *gevraagd); }

void Opname::meld_afwezig()
{
    // The device watch tells when it comes; the list is not read anew for it
    // now and then, since that would interrupt every other feed.
    positie_open = 0;
    emit status(QStringLiteral("ingang wacht: %1 is er niet").arg(QString::fromStdString(*gevraagd)));
}

std::string Opname::ingang_naam() const
{
    if (afwezig()) return *gevraagd;
    if (!gestart) return bewaard;
    if (lijst.empty()) return audio ? "geen ingang gevonden" : "geen audio, proefbeeld";
    return ingang_omschrijving(lijst[positie_open]);
}

std::string Opname::sleutel() const
{
    if (afwezig()) return *gevraagd;
    return lijst.empty() ? std::string() : lijst[positie_open].sleutel;
}

std::string Opname::te_bewaren() const
{
    if (gestart && !wens.empty()) return wens;
    return lijst.empty() ? bewaard : lijst[positie_open].sleutel;
}

void Opname::zoek_ingangen()
{
    lijst.clear();
    if (!audio) {
        emit status(QStringLiteral("proefbeeld, geen audio"));
        return;
    }
    auto gevonden = beheer.lijst_bij_start();
    if (!gevonden || gevonden->empty()) {
        is_demo = true;
        const QString daarna = herhalen ? QStringLiteral("wacht op een ingang") : QStringLiteral("proefbeeld");
        emit status(gevonden ? QStringLiteral("geen ingang gevonden, %1").arg(daarna)
                             : QStringLiteral("%1 antwoordt niet, %2").arg(GELUIDSBIBLIOTHEEK, daarna));
        return;
    }
    lijst = std::move(*gevonden);
    if (gevraagd && gevraagde_sleutel.empty()) {
        if (const auto positie = zoek_ingang(lijst, *gevraagd)) gevraagde_sleutel = lijst[*positie].sleutel;
    }
}

void Opname::open(std::size_t positie)
{
    if (!audio || lijst.empty() || open_bezig) return;
    open_bezig = true;
    na_open.reset();
    emit status(QStringLiteral("bron openen"));
    positie_open = positie < lijst.size() ? positie : 0;
    const bool uitdrukkelijk = !gevraagde_sleutel.empty() && lijst[positie_open].sleutel == gevraagde_sleutel;
    keten.open(lijst[positie_open].index, uitdrukkelijk);
}

void Opname::klaar(const Openuitkomst& uitkomst)
{
    open_bezig = false;
    is_demo = false;
    const bool geopend = keten.open();
    ooit_geopend = ooit_geopend || geopend;
    QString tekst = opname_tekst(uitkomst);
    if (geopend) {
        opnieuw_om.reset();
        wachttijd = 0.0;
    } else if (herhalen && !na_open) {
        tekst += plan_nieuwe_poging();
    }
    emit open_klaar();
    emit status(tekst + aanvulling);
    aanvulling.clear();
    // A choice the user made while the open ran, then a list to read anew.
    if (na_open && *na_open < lijst.size()) {
        open(*na_open);
    } else {
        beheer.open_geeindigd();
    }
}

bool Opname::meet_nu() const { return !open_bezig && !keten.stilgevallen(); }

Verversen Opname::bij_wijziging(bool standaarduitgang) const
{
    if (!audio) return Verversen::niet;
    const bool op_wens = wens.empty() || lijst.empty() || noemt(lijst[positie_open], wens);
    return wanneer_verversen(meet_nu(), op_wens, standaarduitgang, keten.gedeeld()->loopback);
}

void Opname::lijst_verdwijnt(const QString& tekst)
{
    opnieuw_om.reset();
    na_open.reset();
    open_bezig = true;
    keten.stop_luidheid_voeden();
    emit status(tekst);
    emit verversen_begint();
}

void Opname::lijst_gelezen(bool heeft_audio, const std::vector<Ingang>& nieuw)
{
    open_bezig = false;
    const std::optional<Ingang> gemeten =
        positie_open < lijst.size() ? std::optional(lijst[positie_open]) : std::nullopt;
    lijst = nieuw;
    if (gevraagd && gevraagde_sleutel.empty()) {
        if (const auto positie = zoek_ingang(lijst, *gevraagd)) gevraagde_sleutel = lijst[*positie].sleutel;
    }
    positie_open = 0;
    if (lijst.empty()) {
        emit ingangen_vernieuwd();
        // The demo picture belongs to a run that never had an input; once one
        // was measured, its loss shows as a loss.
        is_demo = !ooit_geopend;
        QString tekst;
        if (ooit_geopend) {
            tekst = heeft_audio ? QStringLiteral("geen ingang gevonden") : QStringLiteral("geen audio");
        } else {
            const QString daarna = herhalen ? QStringLiteral("wacht op een ingang") : QStringLiteral("proefbeeld");
            tekst = heeft_audio ? QStringLiteral("geen ingang gevonden, %1").arg(daarna)
                                : QStringLiteral("%1, geen audio").arg(daarna);
        }
        if (gemeten)
            tekst =
                QStringLiteral("ingang weg: %1; %2").arg(QString::fromStdString(ingang_omschrijving(*gemeten)), tekst);
        if (herhalen) tekst += plan_nieuwe_poging();
        emit status(tekst);
        return;
    }
    if (afwezig()) {
        emit ingangen_vernieuwd();
        meld_afwezig();
        return;
    }
    positie_open = kies_na_wijziging(lijst, wens, gemeten ? gemeten->sleutel : std::string(), bewaard);
    emit ingangen_vernieuwd();
    const std::size_t k = positie_open;
    open(k);
    // The measured device went: say so until the open's outcome replaces it.
    if (open_bezig && gemeten && !staat_erin(lijst, gemeten->sleutel)) {
        emit status(QStringLiteral("ingang weg: %1; nu %2")
                        .arg(QString::fromStdString(ingang_omschrijving(*gemeten)),
                             QString::fromStdString(ingang_omschrijving(lijst[k]))));
    }
}

void Opname::bewaak()
{
    if (!audio || open_bezig) return;
    const double nu = monotone_tijd();
    if (opnieuw_om && nu >= *opnieuw_om) {
        opnieuw_om.reset();
        ++heropend;
        if (lijst.empty() || beheer.verouderd() || keten.neem_lijst_verouderd()) {
            beheer.ververs(QStringLiteral("opnieuw proberen: ingangen lezen"));
        } else {
            open(positie_open);
            if (open_bezig)
                emit status(QStringLiteral("opnieuw proberen: ") +
                            QString::fromStdString(ingang_omschrijving(lijst[positie_open])));
        }
        return;
    }
    if (!keten.open() || keten.toon_actief()) return;
    if (!keten.stilgevallen() || nu - hervat_klok < HERVAT_MIN) return;
    hervat_klok = nu;
    ++heropend;
    // Devices changed meanwhile: the silent one may be gone.
    if (beheer.verouderd()) {
        beheer.ververs(QStringLiteral("bron viel weg, opnieuw openen"));
        return;
    }
    open(positie_open);
    // The open is under way, and its outcome replaces this text.
    if (open_bezig) emit status(QStringLiteral("bron viel weg, opnieuw openen"));
}

bool Opname::verloren() const { return audio && !is_demo && keten.stilgevallen(); }

void Opname::zet_toon_actief(bool aan) { keten.zet_toon_actief(aan); }

void Opname::sluit() { keten.sluit(); }
