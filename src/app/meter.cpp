#include "app/meter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <cstdio>

#include "app/luidheidsrun.h"
#include "app/meetkern.h"
#include "audio/opname.h"
#include "bestand/padtekst.h"
#include "ui/bedieningstips.h"
#include "ui/indeling.h"
#include "ui/korrelatiebalk.h"
#include "ui/lettertype.h"
#include "ui/luidheidspaneel.h"
#include "ui/niveaubalken.h"
#include "ui/standetiket.h"
#include "ui/statusregel.h"
#include "ui/thema.h"
#include "ui/uitlezing.h"

namespace {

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

Meter::Meter(const Schalen& schalen, Startkeuzes keuzes, QWidget* ouder) : QWidget(ouder)
{
    const bool luidheid = keuzes.luidheid;
    const bool stilte = keuzes.stilte.has_value();
    motor = new Meetkern(schalen, std::move(keuzes), this);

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
    setMinimumSize(VENSTER_MIN_BREEDTE, VENSTER_MIN_HOOGTE);
    resize(past_op_scherm({1200, 270}));

    _bouw_paneel();
    if (stilte) _bouw_stillamp(lbl_ovr->parentWidget());
    _bouw_korrelatie();
    if (luidheid) _bouw_luidheid();
    _bouw_bediening();
    herstel_venster();
    geef_tips(this);
    verbind();
    motor->begin();
}

Meter::~Meter() = default;

void Meter::tik() { motor->tik(); }

Opname& Meter::opname() { return motor->opname(); }

const Meterstand& Meter::stand() const { return motor->stand(); }

const std::string& Meter::schaal_naam() const { return motor->schaal_naam(); }

void Meter::verbind()
{
    connect(motor, &Meetkern::getikt, this, &Meter::laat_zien);
    connect(motor, &Meetkern::voor_terminal, this, [](const QString& regel) {
        // A line may hold a device's name: nothing in it reaches the terminal as a command.
        std::printf("%s\n", zichtbare_tekst(regel.toStdString()).c_str());
        std::fflush(stdout);
    });
    connect(motor, &Meetkern::status_gewijzigd, status, &Statusregel::zet_tekst);
    connect(motor, &Meetkern::ingangen_gewijzigd, this, &Meter::laat_ingangen_zien);
    connect(motor, &Meetkern::alarm_gewijzigd, this, &Meter::laat_alarm_zien);
    connect(motor, &Meetkern::toon_uitgevallen, this, [this] {
        // Unticks the check button without running its handler again.
        const QSignalBlocker blokker(v_toon_uit);
        v_toon_uit->setChecked(false);
    });
    if (luidpaneel) {
        connect(motor, &Meetkern::luidheid_herstart, luidpaneel, &Luidheidspaneel::historie_gewist);
    }
    status->zet_tekst(motor->status());
    // A session that ends (log off, shut down) sends the window no close
    // request. Its first question (commitDataRequest) may still be called off,
    // by another program or the user, and then the run goes on; the end that
    // goes ahead (Windows' WM_ENDSESSION with TRUE) comes as aboutToQuit,
    // after which the process may end at any moment: the run ends there.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Meter::sluit);
}

void Meter::laat_zien(const Beeldwijziging& w, std::int64_t)
{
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
    const Meterstand& stand = motor->stand();
    korrelatie->laat_zien(stand.korrelatie());
    if (luidpaneel) {
        const Luidheidwaarden* getoond = motor->luidheid_getoond();
        luidpaneel->laat_zien(getoond);
        luidpaneel->volg(getoond ? getoond->geintegreerd : std::nullopt);
    }
    balken->zet_proefbeeld(motor->beeld().bron() == Bron::demo);
    balken->laat_zien(stand.db(), stand.piek());
}

void Meter::laat_ingangen_zien()
{
    const Opname& invoer = motor->opname();
    const QSignalBlocker stil(keuze);
    keuze->clear();
    if (invoer.ingangen().empty()) {
        keuze->addItem(QString::fromStdString(invoer.ingang_naam()));
        keuze->setCurrentIndex(0);
        return;
    }
    for (const Ingang& ingang : invoer.ingangen())
        keuze->addItem(QString::fromStdString(ingang_tekst(ingang)), QString::fromStdString(ingang.sleutel));
    keuze->setCurrentIndex(static_cast<int>(invoer.geopend()));
}

void Meter::laat_alarm_zien()
{
    const bool aan = motor->toezicht().alarm().has_value();
    lbl_stil->setText(aan && motor->toezicht().alarm_weg() ? QStringLiteral("WEG") : QStringLiteral("STIL"));
    QPalette pal = lbl_stil->palette();
    pal.setColor(QPalette::WindowText, aan ? thema::OVER_AAN_TEKST : thema::OVER_UIT_TEKST);
    pal.setColor(QPalette::Window, aan ? thema::AAN_ROOD : thema::OVER_UIT_ACHTER);
    lbl_stil->setPalette(pal);
}

void Meter::wissel_memo()
{
    motor->wissel_memo();
    kleur_knop(k_memo, motor->stand().memo());
}

void Meter::wissel_plus20()
{
    motor->wissel_plus20();
    kleur_knop(k_plus, motor->stand().plus20());
    lbl_stand->zet(motor->stand().modus(), motor->stand().plus20());
}

void Meter::reset_piek() { motor->reset_piek(); }

void Meter::benoem_toon()
{
    const QString niveau = QString::fromStdString(toon_tekst(motor->schaal().toon_db));
    v_toon->setText(toon_op_meter_tekst(niveau));
    v_toon_uit->setText(toon_naar_uitgang_tekst(niveau));
}

void Meter::kies_schaal()
{
    if (motor->kies_schaal(k_schaal->currentText().toStdString())) {
        // The active scale stays as it was; the list shows it again.
        k_schaal->setCurrentText(QString::fromStdString(motor->schaal_naam()));
        return;
    }
    benoem_toon();
    balken->zet_schaal(motor->schaal());
}

void Meter::herstel_venster()
{
    auto maat = motor->bewaard().venster;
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

void Meter::sluit() { motor->sluit(QSize(width(), height() - luid_hoogte)); }

void Meter::closeEvent(QCloseEvent* e)
{
    sluit();
    e->accept();
}
