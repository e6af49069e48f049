// The window's groups: the meter panel (with --silence its STIL lamp), the
// correlation panel, with --loudness the loudness panel, and the control row;
// each control wired to the engine.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "app/luidheidsrun.h"
#include "app/meetkern.h"
#include "app/meter.h"
#include "audio/opname.h"
#include "ui/bouwstenen.h"
#include "ui/ingangenlijst.h"
#include "ui/knopstijl.h"
#include "ui/korrelatiebalk.h"
#include "ui/lettertype.h"
#include "ui/logo.h"
#include "ui/luidheidspaneel.h"
#include "ui/niveaubalken.h"
#include "ui/rij.h"
#include "ui/standetiket.h"
#include "ui/statusregel.h"
#include "ui/thema.h"
#include "ui/uitlezing.h"

namespace {

using Kant = Rij::Kant;

} // namespace

void Meter::_bouw_paneel()
{
    auto* venster = new Rij(this);
    knopstijl = new Knopstijl;
    knopstijl->setParent(this);

    QFrame* paneel = frame(this, thema::PANEEL, thema::RAND);
    venster->voeg_toe(paneel, Kant::boven, {16, 16, 16, 8}, true);

    QFrame* knoppen = frame(paneel, thema::PANEEL);
    rij(paneel)->voeg_toe(knoppen, Kant::links, {10, 12, 10, 10});
    k_memo = _knop(knoppen, "Memo", "memo", &Meter::wissel_memo);
    k_plus = _knop(knoppen, "+20 dB", "plus20", &Meter::wissel_plus20);
    _knop(knoppen, "Reset", "reset", &Meter::reset_piek);

    QFrame* labels = vaste_frame(paneel, 24, 92);
    rij(paneel)->voeg_toe(labels, Kant::links, {0, 0, 10, 10});
    for (auto [tekst, y] : {std::pair{"L", 0}, std::pair{"R", 76}}) {
        QLabel* l = etiket(labels, tekst, thema::KANAAL_ACHTER, thema::KANAAL_TEKST);
        l->setFont(segoe(9));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, y, tekens(l, 2), 16);
    }

    // A logo that cannot be found, loaded or shown leaves the panel without
    // one, silently: the meter works the same.
    logo = QImage();
    try {
        if (auto pad = zoek_logo()) {
            logo = laad_logo(*pad, 62);
            QLabel* l = etiket(paneel, {}, thema::PANEEL, thema::PANEEL);
            l->setObjectName("logo");
            l->setPixmap(logo_voor_scherm(*pad, logo, devicePixelRatioF()));
            l->setFixedSize(logo.size());
            rij(paneel)->voeg_toe(l, Kant::rechts, {10, 14, 0, 0});
        }
    } catch (const std::exception&) {
        logo = QImage();
    }

    QFrame* uitlezing = vaste_frame(paneel, 76, 92);
    rij(paneel)->voeg_toe(uitlezing, Kant::rechts, {0, 10, 10, 10});
    lbl_ovr = etiket(uitlezing, "OVR", thema::OVER_UIT_ACHTER, thema::OVER_UIT_TEKST);
    lbl_ovr->setObjectName("ovr");
    lbl_ovr->setFont(segoe(8));
    lbl_ovr->setAlignment(Qt::AlignCenter);
    lbl_ovr->setFixedSize(68, 18);
    lbl_ovr->move(4, 38);
    QLabel* kop = etiket(uitlezing, "PIEK dB", thema::PANEEL, thema::KOP);
    kop->setFont(segoe(7));
    kop->setAlignment(Qt::AlignCenter);
    kop->setGeometry(0, 21, 76, kop->sizeHint().height());
    for (int c = 0; c < 2; ++c) {
        // A fixed size: a new reading never asks for a new layout.
        lbl_db[c] = new Uitlezing("  -", uitlezing);
        lbl_db[c]->setObjectName(c == 0 ? "piek_l" : "piek_r");
        kleur(lbl_db[c], thema::PANEEL, thema::UITLEZING_BEGIN);
        lbl_db[c]->setFont(consolas(12));
        lbl_db[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_db[c]->setFixedSize(72, 18);
        lbl_db[c]->move(0, c == 0 ? -1 : 75);
    }
    lbl_stand = new Standetiket(uitlezing);
    lbl_stand->move(0, 57);
    lbl_stand->zet(motor->stand().modus(), motor->stand().plus20());

    balken = new Niveaubalken(motor->schaal(), paneel);
    balken->setObjectName("niveaubalken");
    rij(paneel)->voeg_toe(balken, Kant::links, {6, 10, 10, 10}, true, true);
}

QPushButton* Meter::_knop(QWidget* ouder, const QString& tekst, const char* naam, void (Meter::*opdracht)())
{
    auto* k = paneelknop(ouder, tekst, naam, knopstijl, 8);
    rij(ouder)->voeg_toe(k, Kant::boven, {0, 0, 3, 3});
    connect(k, &QPushButton::clicked, this, opdracht);
    return k;
}

void Meter::_bouw_korrelatie()
{
    QFrame* paneel = frame(this, thema::PANEEL, thema::RAND);
    rij(this)->voeg_toe(paneel, Kant::boven, {16, 16, 0, 8}, true);

    QLabel* kop = etiket(paneel, "Fase", thema::PANEEL, thema::FASE_KOP);
    kop->setFont(segoe(8));
    kop->setAlignment(Qt::AlignCenter);
    kop->setFixedWidth(tekens(kop, 8));
    rij(paneel)->voeg_toe(kop, Kant::links, {10, 6, 8, 8});

    korrelatie = new Korrelatiebalk(paneel);
    korrelatie->setObjectName("korrelatiebalk");
    rij(paneel)->voeg_toe(korrelatie, Kant::links, {6, 10, 8, 8}, true, true);
}

void Meter::_bouw_stillamp(QWidget* uitlezing)
{
    // The over lamp gives up the right half of its place.
    constexpr int BREEDTE = 33;
    lbl_ovr->setFixedSize(BREEDTE, lbl_ovr->height());
    lbl_stil = etiket(uitlezing, "STIL", thema::OVER_UIT_ACHTER, thema::OVER_UIT_TEKST);
    lbl_stil->setObjectName("stil");
    lbl_stil->setFont(lbl_ovr->font());
    lbl_stil->setAlignment(Qt::AlignCenter);
    lbl_stil->setFixedSize(BREEDTE, lbl_ovr->height());
    lbl_stil->move(lbl_ovr->x() + lbl_ovr->width() + 2, lbl_ovr->y());
}

void Meter::_bouw_luidheid()
{
    Luidheidsrun& run = *motor->luidheid();
    luidpaneel = new Luidheidspaneel(run.historie(), knopstijl, this);
    luidpaneel->setObjectName("luidheid");
    constexpr int ONDER = 8;
    rij(this)->voeg_toe(luidpaneel, Kant::boven, {16, 16, 0, ONDER}, true);
    luidpaneel->zet_doelen(run.doelen(), run.gekozen_doel());
    luidpaneel->zet_spanne(run.spanne());
    connect(luidpaneel, &Luidheidspaneel::wis, motor, &Meetkern::wis_luidheid);
    connect(luidpaneel, &Luidheidspaneel::rapport, motor, &Meetkern::schrijf_rapport);
    connect(luidpaneel, &Luidheidspaneel::doel_gekozen, this, [this] {
        const auto& doelen = motor->luidheid()->doelen();
        const auto plek = std::find(doelen.begin(), doelen.end(), luidpaneel->doel());
        motor->kies_doel(static_cast<std::size_t>(plek - doelen.begin()));
    });
    connect(luidpaneel, &Luidheidspaneel::spanne_gekozen, this, [this] { motor->kies_spanne(luidpaneel->spanne()); });

    // The window grows by the panel and its gap, and by nothing else.
    luid_hoogte = luidpaneel->sizeHint().height() + ONDER;
    const QSize maat = size();
    setMinimumSize(minimumWidth(), minimumHeight() + luid_hoogte);
    resize(maat.width(), maat.height() + luid_hoogte);
}

void Meter::_bouw_bediening()
{
    QFrame* bediening = frame(this, thema::VENSTER);
    rij(this)->voeg_toe(bediening, Kant::boven, {16, 16, 0, 4}, true);
    Rij* r = rij(bediening);

    r->voeg_toe(etiket(bediening, "Schaal", thema::VENSTER, thema::ETIKET), Kant::links);
    k_schaal = keuzelijst(bediening, 20);
    k_schaal->setObjectName("schaal");
    for (const auto& naam : motor->alle_schalen().namen())
        k_schaal->addItem(QString::fromStdString(naam));
    k_schaal->setCurrentText(QString::fromStdString(motor->schaal_naam()));
    r->voeg_toe(k_schaal, Kant::links, {6, 16, 0, 0});
    connect(k_schaal, &QComboBox::activated, this, &Meter::kies_schaal);

    r->voeg_toe(etiket(bediening, "Ingang", thema::VENSTER, thema::ETIKET), Kant::links);
    auto* ingangen = new Ingangenlijst(bediening);
    // The list of inputs gives way where a scaled screen leaves the row short
    // of room, so that the controls after it stay whole.
    keuze = keuzelijst(bediening, 44, ingangen, 26);
    keuze->setObjectName("ingang");
    r->voeg_toe(keuze, Kant::links, {6, 16, 0, 0}, false, true);
    // activated, not currentIndexChanged: choosing the input that is already
    // shown re-opens it too.
    connect(keuze, &QComboBox::activated, this,
            [this] { motor->kies_ingang(keuze->currentData().toString().toStdString()); });
    connect(ingangen, &Ingangenlijst::wordt_geopend, this, [this] { motor->opname().lijst_geopend(); });

    v_toon = vinkje(bediening, knopstijl);
    v_toon->setObjectName("toon");
    r->voeg_toe(v_toon, Kant::links, {0, 10, 0, 0});
    connect(v_toon, &QCheckBox::toggled, motor, &Meetkern::zet_toon_op_meter);
    v_toon_uit = vinkje(bediening, knopstijl);
    v_toon_uit->setObjectName("toon_uit");
    r->voeg_toe(v_toon_uit, Kant::links, {0, 16, 0, 0});
    connect(v_toon_uit, &QCheckBox::toggled, motor, &Meetkern::zet_toon_naar_uitgang);
    benoem_toon();

    QLabel* merk = etiket(bediening, "Korvel-meter", thema::VENSTER, thema::MERK);
    merk->setFont(segoe(9));
    r->voeg_toe(merk, Kant::rechts, {16, 2, 0, 0});

    // On a row of its own, two lines high, so that every message reads whole.
    status = new Statusregel(this);
    status->setObjectName("status");
    kleur(status, thema::VENSTER, thema::STATUS);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rij(this)->voeg_toe(status, Kant::boven, {16, 16, 0, 8}, true);
}
