#include "meter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "metering/weergave.h"
#include "ui/lettertype.h"

bool HEEFT_AUDIO = false;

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
    pal.setColor(QPalette::Button, QColor(aan ? "#7a3b00" : "#1a1a1c"));
    pal.setColor(QPalette::ButtonText, QColor(aan ? "#ffdcae" : "#cfcfcf"));
    k->setPalette(pal);
}

} // namespace

Meter::Meter(std::optional<int> apparaat, const std::string& modus_arg, bool loopback_arg,
             std::optional<std::string> schaal, bool heeft_audio_arg)
    : heeft_audio(heeft_audio_arg)
{
    bewaard = laad_instellingen();

    // Choice rules for scale and mode.
    if (!schaal && bewaard.contains("schaal") && bewaard["schaal"].is_string() &&
        SCHALEN.contains(bewaard["schaal"].get<std::string>())) {
        schaal = bewaard["schaal"].get<std::string>();
    }
    std::string modus_tekst_keuze = modus_arg;
    if (bewaard.contains("ballistiek") && bewaard["ballistiek"].is_string()) {
        const auto& b = bewaard["ballistiek"].get_ref<const std::string&>();
        if (b == "ppm" || b == "vu" || b == "peak") modus_tekst_keuze = b;
    }
    schaal_naam = schaal && SCHALEN.contains(*schaal) ? *schaal : SCHALEN.begin().key();
    if (auto reden = zet_schaal(schaal_naam)) {
        // A record that cannot serve as a scale: say why, and show the first
        // scale that can. Should none, the built-in values stay active.
        std::printf("schaal \"%s\" niet bruikbaar: %s\n", schaal_naam.c_str(), reden->c_str());
        std::fflush(stdout);
        for (const auto& [naam, record] : SCHALEN.items()) {
            if (!zet_schaal(naam)) {
                schaal_naam = naam;
                break;
            }
        }
    }

    registreer_vervangers();
#ifndef _WIN32
    // Widgets without a font of their own get what the toolkit's default is
    // on Windows, so the layout's character widths mean the same everywhere.
    setFont(standaard_letter());
#endif
    setWindowTitle("Korvel-meter");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor("#3a3a3e"));
    setPalette(pal);
    setAutoFillBackground(true);
    setMinimumSize(700, 250);
    resize(1200, 270);

    modus = modus_uit_tekst(modus_tekst_keuze);
    loopback = loopback_arg;
    gedeeld->modus = modus;
    gedeeld->loopback = loopback;
    gedeeld->demo.store(!heeft_audio);
    gedeeld->venster = this;

    _bouw_paneel();
    _bouw_korrelatie();
    _bouw_bediening();
    herstel_venster();

    vul_apparaten(apparaat);
    klok.setSingleShot(true);
    klok.setInterval(20);
    connect(&klok, &QTimer::timeout, this, &Meter::tik);
    klok.start();
}

Meter::~Meter()
{
    // A window destroyed without its close request must still stop the
    // streams, whose callbacks would otherwise outlive what they write into.
    if (!gesloten) {
        sluit_uitgang();
        sluit_invoer();
    }
    gedeeld->venster = nullptr;
}

void Meter::tik()
{
    const qint64 nu = QDateTime::currentMSecsSinceEpoch();
    bewaak_bron();

    if (gedeeld->toon_actief.load()) {
        toon_drive();
    } else if (gedeeld->demo.load()) {
        demo_drive();
    }

    for (int c = 0; c < 2; ++c) {
        db[c] = lin2db(gedeeld->meting.kanalen[c].a.load()) + (plus20 ? 20.0 : 0.0);
        houd_piek(db[c], nu, memo, PIEKHOUD_MS, piek[c], piek_tijd[c]);
    }

    // Labels are touched only when what they show changes: a steady reading
    // costs no repaint.
    for (int c = 0; c < 2; ++c) {
        const std::string tekst = uitlezing(piek[c], DB_MIN);
        if (tekst != getoond_tekst[c]) {
            lbl_db[c]->setText(QString::fromStdString(tekst));
            getoond_tekst[c] = tekst;
        }
        const bool rood = uitlezing_rood(piek[c], ROOD_VANAF);
        if (rood != getoond_rood[c]) {
            kleur_label(lbl_db[c], rood ? AAN_ROOD : AAN_AMBER);
            getoond_rood[c] = rood;
        }
    }

    const bool over = gedeeld->meting.over.load();
    if (over != getoond_over) {
        if (over) {
            kleur_label(lbl_ovr, QColor("#ffffff"), AAN_ROOD);
        } else {
            kleur_label(lbl_ovr, QColor("#9a9a9a"), QColor("#2a1412"));
        }
        getoond_over = over;
    }

    kleur_korrelatie();
    kleur_segmenten();

    klok.start();
}

void Meter::demo_drive()
{
    demo_t += 0.02;
    for (int c = 0; c < 2; ++c) {
        gedeeld->meting.kanalen[c].werk_bij(db2lin(demo_doel(demo_t, c)), 0.0, 0.02, modus);
    }
}

void Meter::toon_drive()
{
    const double amp = db2lin(TOON_DB.load());
    for (auto& k : gedeeld->meting.kanalen) {
        k.werk_bij(amp, amp / std::sqrt(2.0), 0.02, modus);
    }
}

void Meter::wissel_memo()
{
    memo = !memo;
    kleur_knop(k_memo, memo);
}

void Meter::wissel_plus20()
{
    plus20 = !plus20;
    kleur_knop(k_plus, plus20);
}

void Meter::reset_piek()
{
    piek = {-200.0, -200.0};
    gedeeld->meting.over.store(false);
}

int Meter::toon() const { return v_toon && v_toon->isChecked() ? 1 : 0; }
int Meter::toon_uit_aan() const { return v_toon_uit && v_toon_uit->isChecked() ? 1 : 0; }

void Meter::sluit()
{
    if (gesloten) return;
    gesloten = true;
    bewaar_instellingen();
    sluit_uitgang();
    sluit_invoer();
}

void Meter::closeEvent(QCloseEvent* e)
{
    sluit();
    e->accept();
}
