#include "app/meter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <chrono>
#include <cstdio>

#include "app/logboek.h"
#include "audio/audiostart.h"
#include "audio/keuze.h"
#include "audio/opname.h"
#include "settings/instellingen.h"
#include "ui/korrelatiebalk.h"
#include "ui/lettertype.h"
#include "ui/luidheidspaneel.h"
#include "ui/niveaubalken.h"
#include "ui/statusregel.h"
#include "ui/thema.h"
#include "ui/uitlezing.h"

namespace {

std::int64_t monotone_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void kleur_label(QLabel* l, QColor voor, std::optional<QColor> achter = std::nullopt)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, voor);
    if (achter) pal.setColor(QPalette::Window, *achter);
    l->setPalette(pal);
}

void kleur_knop(QPushButton* k, bool aan)
{
    QPalette pal = k->palette();
    pal.setColor(QPalette::Button, aan ? thema::KNOP_AAN : thema::KNOP);
    pal.setColor(QPalette::ButtonText, aan ? thema::KNOP_AAN_TEKST : thema::KNOP_TEKST);
    k->setPalette(pal);
}

} // namespace

Meter::Meter(const Schalen& s, Startkeuzes keuzes, QWidget* ouder)
    : QWidget(ouder), schalen(s), bewaard(lees_instellingen(instellingen_pad())),
      beeld(bewaard.ballistiek.value_or(keuzes.modus), keuzes.proefbeeld), gevraagd_apparaat(keuzes.apparaat),
      klok(keuzes.klok ? std::move(keuzes.klok) : monotone_ms), cyclus(keuzes.cyclus)
{
    kies_begin_schaal(keuzes.schaal);

    registreer_vervangers();
    // Widgets without a font of their own get Windows' desktop font, or its
    // stand-in where it is missing, so the layout's character widths mean the
    // same everywhere.
    setFont(standaard_letter());
    setWindowTitle("Korvel-meter");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, thema::VENSTER);
    setPalette(pal);
    setAutoFillBackground(true);
    setMinimumSize(700, 250);
    resize(past_op_scherm({1200, 270}));

    invoer = new Opname(beeld.stand().modus(), keuzes.loopback, this);
    connect(invoer, &Opname::status, this, &Meter::toon_status);
    connect(invoer, &Opname::open_klaar, this, &Meter::open_geeindigd);
    connect(invoer, &Opname::verversen_begint, this, &Meter::stop_toon_voor_verversen);
    connect(invoer, &Opname::ingangen_vernieuwd, this, &Meter::ingangen_vernieuwd);
    begin_toezicht(keuzes);

    _bouw_paneel();
    _bouw_korrelatie();
    if (keuzes.luidheid) {
        invoer->meet_luidheid();
        _bouw_luidheid();
    }
    _bouw_bediening();
    herstel_venster();

    if (keuzes.heeft_audio) {
        audio_gestart(*keuzes.heeft_audio);
    } else {
        toon_status(QStringLiteral("bron openen"));
        auto* start = new Audiostart(this);
        connect(start, &Audiostart::gestart, this, &Meter::audio_gestart);
        start->begin();
    }
    cyclustimer.setObjectName(QStringLiteral("cyclus"));
    cyclustimer.setSingleShot(true);
    cyclustimer.setInterval(20);
    // Qt's default coarse timer is Windows' system timer there, whose 15.6 ms
    // steps make 20 ms into 31: the drives' fixed 0.02 s would run at two
    // thirds of their speed.
    cyclustimer.setTimerType(Qt::PreciseTimer);
    connect(&cyclustimer, &QTimer::timeout, this, &Meter::tik);
    if (cyclus) cyclustimer.start();
    // A session that ends (log off, shut down) sends the window no close
    // request: Windows ends the process once the session's end is answered.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (!gesloten) bewaar_instellingen();
    });
}

Meter::~Meter()
{
    // A window destroyed without its close request must still stop the
    // streams, whose callbacks would otherwise outlive what they write into.
    if (!gesloten) {
        toonuitgang.stop();
        invoer->sluit();
    }
}

void Meter::kies_begin_schaal(std::optional<std::string> gekozen)
{
    if (!gekozen && bewaard.schaal && schalen.bevat(*bewaard.schaal)) gekozen = bewaard.schaal;
    naam_van_schaal = gekozen && schalen.bevat(*gekozen) ? *gekozen : schalen.namen().front();
    auto uitkomst = schalen.activeer(naam_van_schaal);
    if (auto* s = std::get_if<Schaal>(&uitkomst)) {
        schaal = std::move(*s);
        return;
    }
    // A record that cannot serve as a scale: say why, and show the first
    // scale that can. Should none, the first built-in scale's values are shown.
    std::printf("schaal \"%s\" niet bruikbaar: %s\n", naam_van_schaal.c_str(), std::get<std::string>(uitkomst).c_str());
    std::fflush(stdout);
    for (const auto& naam : schalen.namen()) {
        if (auto andere = schalen.activeer(naam); std::holds_alternative<Schaal>(andere)) {
            naam_van_schaal = naam;
            schaal = std::get<Schaal>(std::move(andere));
            return;
        }
    }
    schaal = std::get<Schaal>(lees_schaal(ingebouwde_schalen().begin().value()));
}

void Meter::tik()
{
    const std::int64_t nu = klok();
    invoer->bewaak();
    bewaak_uitgang();

    const Bronstaat staat{invoer->toon_actief(), invoer->demo(), invoer->verloren()};
    const Beeldwijziging w =
        beeld.stap(nu, invoer->meting(), staat, {schaal.toon_db, schaal.db_min, schaal.rood_vanaf});

    for (int c = 0; c < 2; ++c) {
        if (w.tekst[c]) lbl_db[c]->laat_zien(QString::fromStdString(*w.tekst[c]));
        if (w.rood[c]) kleur_label(lbl_db[c], *w.rood[c] ? thema::AAN_ROOD : thema::AAN_AMBER);
    }
    if (w.over) {
        if (*w.over) {
            kleur_label(lbl_ovr, thema::OVER_AAN_TEKST, thema::AAN_ROOD);
        } else {
            kleur_label(lbl_ovr, thema::OVER_UIT_TEKST, thema::OVER_UIT_ACHTER);
        }
    }

    korrelatie->laat_zien(beeld.stand().korrelatie());
    if (luidpaneel) {
        Luidheid* luid = invoer->luidheid();
        luid->verwerk();
        const Luidheidwaarden* getoond = beeld.toont_invoer() ? &luid->lees() : nullptr;
        luidpaneel->laat_zien(getoond);
        luidpaneel->volg(nu, getoond);
    }
    balken->laat_zien(beeld.stand().db(), beeld.stand().piek());
    bewaak_stilte_en_log(nu);

    if (cyclus) cyclustimer.start();
}

void Meter::audio_gestart(bool heeft_audio)
{
    audio_bekend = true;
    invoer->zet_audio(heeft_audio);
    toonuitgang.zet_audio(heeft_audio);
    vul_apparaten();
    // A tone ticked while the audio layer was starting has waited for it.
    if (v_toon_uit->isChecked()) wissel_uitgang();
}

void Meter::vul_apparaten()
{
    invoer->zoek_ingangen();
    // What the user asked for at start stays their choice for the run, also
    // when its device comes only later.
    invoer->zet_bewaard(bewaarde_ingang());
    invoer->zet_wens(wens_bij_start(invoer->ingangen(), gevraagd_apparaat, bewaarde_ingang()));
    toon_ingangen(kies_ingang(invoer->ingangen(), gevraagd_apparaat, bewaarde_ingang()));
    if (!invoer->ingangen().empty()) start_stream();
}

void Meter::toon_ingangen(std::size_t positie)
{
    const QSignalBlocker stil(keuze);
    keuze->clear();
    if (invoer->ingangen().empty()) {
        keuze->addItem(invoer->heeft_audio() ? QStringLiteral("geen ingang gevonden")
                                             : QStringLiteral("geen audio, proefbeeld"));
        keuze->setCurrentIndex(0);
        return;
    }
    for (const auto& [index, tekst] : invoer->ingangen())
        keuze->addItem(QString::fromStdString(tekst));
    keuze->setCurrentIndex(static_cast<int>(positie));
}

void Meter::ingang_gekozen()
{
    reset_piek();
    if (!invoer->ingangen().empty()) invoer->zet_wens(keuze->currentText().toStdString());
    start_stream();
}

void Meter::stop_toon_voor_verversen()
{
    toon_wacht_op_lijst = toonuitgang.speelt();
    toonuitgang.stop();
}

void Meter::ingangen_vernieuwd(std::size_t positie)
{
    toon_ingangen(positie);
    if (toon_wacht_op_lijst) {
        toon_wacht_op_lijst = false;
        wissel_uitgang();
    }
}

void Meter::start_stream() { invoer->open(static_cast<std::size_t>(std::max(keuze->currentIndex(), 0))); }

void Meter::open_geeindigd()
{
    // A choice made while the open ran was not taken; the list shows it, so
    // it is opened now, and list, stream and saved name agree again.
    if (!invoer->ingangen().empty() &&
        static_cast<std::size_t>(std::max(keuze->currentIndex(), 0)) != invoer->geopend())
        start_stream();
}

void Meter::toon_status(const QString& tekst)
{
    statustekst = tekst;
    laat_status_zien();
}

void Meter::laat_status_zien()
{
    if (getoonde_stilte) {
        status->zet_tekst(QString::fromStdString(stilte_tekst(*getoonde_stilte)));
    } else if (instellingen_melding.isEmpty()) {
        status->zet_tekst(statustekst);
    } else {
        status->zet_tekst(statustekst.isEmpty() ? instellingen_melding : statustekst + "; " + instellingen_melding);
    }
}

void Meter::wissel_memo()
{
    beeld.stand().wissel_memo();
    kleur_knop(k_memo, beeld.stand().memo());
}

void Meter::wissel_plus20()
{
    beeld.stand().wissel_plus20();
    kleur_knop(k_plus, beeld.stand().plus20());
}

void Meter::reset_piek()
{
    beeld.stand().reset();
    invoer->wis_over();
}

void Meter::benoem_toon()
{
    const QString niveau = QString::fromStdString(toon_tekst(schaal.toon_db));
    v_toon->setText(niveau + " op de meter");
    v_toon_uit->setText(niveau + " naar uitgang");
}

void Meter::kies_schaal()
{
    const std::string naam = k_schaal->currentText().toStdString();
    auto uitkomst = schalen.activeer(naam);
    if (auto* reden = std::get_if<std::string>(&uitkomst)) {
        // The active scale stays as it was; the list shows it again.
        k_schaal->setCurrentText(QString::fromStdString(naam_van_schaal));
        toon_status(QString("schaal \"%1\" niet bruikbaar: %2")
                        .arg(QString::fromStdString(naam), QString::fromStdString(*reden)));
        return;
    }
    naam_van_schaal = naam;
    schaal = std::get<Schaal>(std::move(uitkomst));
    toonuitgang.zet_niveau(schaal.toon_db);
    benoem_toon();
    reset_piek();
    balken->zet_schaal(schaal);
}

void Meter::wissel_toon()
{
    invoer->zet_toon_actief(v_toon->isChecked());
    reset_piek();
}

void Meter::wissel_uitgang()
{
    toonuitgang.stop();
    // Until the audio layer has answered, a ticked tone waits for it.
    if (!v_toon_uit->isChecked() || !audio_bekend) return;
    if (auto fout = toonuitgang.start(schaal.toon_db)) zet_uitgang_uit(QString::fromStdString(*fout));
}

void Meter::bewaak_uitgang()
{
    if (!toonuitgang.weg()) return;
    toonuitgang.stop();
    zet_uitgang_uit(QStringLiteral("uitgang viel weg, toon gestopt"));
}

void Meter::zet_uitgang_uit(const QString& reden)
{
    // Unticks the check button without running its handler again.
    const QSignalBlocker blokker(v_toon_uit);
    v_toon_uit->setChecked(false);
    toon_status(reden);
}

void Meter::herstel_venster()
{
    auto maat = bewaard.venster;
    if (!maat) return;
    // The saved size is the window's without the loudness panel, so a run with
    // and one without --loudness keep the same meter.
    maat->setHeight(maat->height() + luid_hoogte);
    resize(past_op_scherm(*maat));
}

QSize Meter::past_op_scherm(QSize maat) const
{
    // A window wider than the screen's free area (a size saved on a larger
    // screen, or 1200 pixels on a small one at 125 %) would put its edges out
    // of reach.
    if (const QScreen* scherm = screen()) return maat.boundedTo(scherm->availableGeometry().size());
    return maat;
}

std::string Meter::bewaarde_ingang() const { return bewaard.ingang.value_or(""); }

std::string Meter::gekozen_ingang() const
{
    // The user's choice, also while a stand-in is measured because its
    // device is away.
    return invoer->gewenst().empty() ? keuze->currentText().toStdString() : invoer->gewenst();
}

void Meter::bewaar_instellingen()
{
    Instellingen w = bewaard;
    // Closed before the audio layer answered: the list is still empty, and
    // the input saved last time still holds.
    w.ingang = audio_bekend ? gekozen_ingang() : bewaarde_ingang();
    w.schaal = naam_van_schaal;
    w.ballistiek = beeld.stand().modus();
    w.venster = QSize(width(), height() - luid_hoogte);
    if (gekozen_doel) w.doel = *gekozen_doel;
    if (gekozen_spanne) w.historie_min = *gekozen_spanne;
    // A settings file that cannot be written is simply not written.
    schrijf_instellingen(instellingen_pad(), w);
}

void Meter::sluit()
{
    if (gesloten) return;
    gesloten = true;
    bewaar_instellingen();
    if (logboek) logboek->sluit();
    // A logged run leaves its report beside the log.
    if (logboek && luidpaneel) schrijf_rapport(true);
    toonuitgang.stop();
    invoer->sluit();
}

void Meter::closeEvent(QCloseEvent* e)
{
    sluit();
    e->accept();
}
