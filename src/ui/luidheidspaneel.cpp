#include "ui/luidheidspaneel.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "metering/luidtekst.h"
#include "ui/bouwstenen.h"
#include "ui/historiestrook.h"
#include "ui/lettertype.h"
#include "ui/luidheidsbalk.h"
#include "ui/rij.h"
#include "ui/thema.h"
#include "ui/uitlezing.h"

namespace {

using Kant = Rij::Kant;

constexpr int VELD_B = 64; // a readout with its caption above it
constexpr int VELD_H = 34;

struct Soort {
    const char* naam;
    const char* kop;
    const char* tip;
};
constexpr std::array<Soort, 5> SOORTEN{{
    {"luid_m", "M LUFS", "momentane luidheid, over 400 ms"},
    {"luid_s", "S LUFS", "kortetermijnluidheid, over 3 s"},
    {"luid_i", "I LUFS", "ge\u00efntegreerde luidheid sinds de start of Wis"},
    {"luid_lra", "LRA LU", "luidheidsbereik sinds de start of Wis"},
    {"luid_tp", "TP dBTP", "hoogste ware piek sinds de start of Wis"},
}};

// The list of targets is wide enough for "streaming (\u221214 LUFS)".
constexpr int DOEL_TEKENS = 19;

} // namespace

Luidheidspaneel::Luidheidspaneel(const Historie& h, QStyle* knopstijl, QWidget* ouder) : QFrame(ouder), historie(h)
{
    vorm_frame(this, thema::PANEEL, thema::RAND);
    Rij* r = rij(this);

    strook = new Historiestrook(historie, this);
    strook->setObjectName("luid_historie");
    r->voeg_toe(strook, Kant::boven, {10, 10, 8, 0}, true);

    QLabel* kop = etiket(this, "Luidheid", thema::PANEEL, thema::FASE_KOP);
    kop->setFont(segoe(8));
    kop->setAlignment(Qt::AlignCenter);
    kop->setFixedWidth(tekens(kop, 8));
    r->voeg_toe(kop, Kant::links, {10, 6, 8, 8});

    for (std::size_t i = 0; i < SOORTEN.size(); ++i) {
        QFrame* vak = vaste_frame(this, VELD_B, VELD_H);
        vak->setToolTip(QString::fromUtf8(SOORTEN[i].tip));
        r->voeg_toe(vak, Kant::links, {0, 6, 8, 8});
        QLabel* bijschrift = etiket(vak, SOORTEN[i].kop, thema::PANEEL, thema::KOP);
        bijschrift->setFont(segoe(7));
        bijschrift->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bijschrift->setGeometry(0, 0, VELD_B - 4, 14);
        // A fixed size: a new reading never asks for a new layout.
        auto* l = new Uitlezing("  -", vak);
        l->setObjectName(SOORTEN[i].naam);
        kleur(l, thema::PANEEL, thema::AAN_AMBER);
        l->setFont(consolas(12));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFixedSize(VELD_B - 4, 18);
        l->move(0, VELD_H - 18);
        velden[i].label = l;
    }

    auto* k = paneelknop(this, "Wis", "luid_wis", knopstijl, 5);
    k->setToolTip(QStringLiteral("begint I, LRA, TP en de geschiedenis opnieuw"));
    r->voeg_toe(k, Kant::links, {4, 6, 8, 8});
    connect(k, &QPushButton::clicked, this, &Luidheidspaneel::vraag_wis);

    auto* rapportknop = paneelknop(this, "Rapport", "luid_rapport", knopstijl, 7);
    rapportknop->setToolTip(QStringLiteral("schrijft een PNG met de geschiedenis, de cijfers en het oordeel"));
    r->voeg_toe(rapportknop, Kant::links, {4, 6, 8, 8});
    connect(rapportknop, &QPushButton::clicked, this, &Luidheidspaneel::rapport);

    k_doel = keuzelijst(this, DOEL_TEKENS);
    k_doel->setObjectName("luid_doel");
    k_doel->setToolTip(QStringLiteral("doel: luidheid, tolerantie en plafond voor de ware piek"));
    r->voeg_toe(k_doel, Kant::links, {6, 0, 8, 8});

    k_spanne = keuzelijst(this, 6);
    k_spanne->setObjectName("luid_spanne");
    k_spanne->setToolTip(QStringLiteral("hoeveel tijd de geschiedenis toont"));
    for (int minuten : SPANNES)
        k_spanne->addItem(QStringLiteral("%1 min").arg(minuten), minuten);
    r->voeg_toe(k_spanne, Kant::links, {6, 0, 8, 8});
    connect(k_spanne, &QComboBox::activated, this, [this] {
        zet_spanne(k_spanne->currentData().toInt());
        emit spanne_gekozen();
    });
    connect(k_doel, &QComboBox::activated, this, [this](int index) {
        kies_doel(index);
        emit doel_gekozen();
    });

    balk = new Luidheidsbalk(this);
    balk->setObjectName("luidbalk");
    r->voeg_toe(balk, Kant::links, {6, 10, 8, 8}, true, true);
    zet_doelen(doelen, 0);
}

void Luidheidspaneel::zet(Veld& veld, std::optional<double> waarde, bool met_vloer, const QColor& kleur)
{
    // The same value makes the same text: a steady reading is not formatted
    // again; a new one is, and is drawn only when its digits change.
    if (waarde != veld.waarde) {
        veld.waarde = waarde;
        std::string tekst = met_vloer ? luid_tekst_met_vloer(waarde) : luid_tekst(waarde);
        if (tekst != veld.tekst) {
            veld.label->laat_zien(QString::fromStdString(tekst));
            veld.tekst = std::move(tekst);
        }
    }
    if (kleur.rgb() != veld.kleur) {
        QPalette pal = veld.label->palette();
        pal.setColor(QPalette::WindowText, kleur);
        veld.label->setPalette(pal);
        veld.kleur = kleur.rgb();
    }
}

QColor Luidheidspaneel::luid_kleur(std::optional<double> lufs) const
{
    if (boven_doel(doel(), lufs)) return thema::AAN_ROOD;
    if (onder_band(doel(), lufs)) return thema::ONDER_BAND;
    return thema::AAN_AMBER;
}

void Luidheidspaneel::laat_zien(const Luidheidwaarden* w)
{
    static const Luidheidwaarden geen{};
    const Luidheidwaarden& v = w ? *w : geen;
    const Doel& d = doel();
    // M and S show the floor as the bars do; I, LRA and TP as they are.
    zet(velden[0], v.momentaan, true, luid_kleur(v.momentaan));
    zet(velden[1], v.kort, true, luid_kleur(v.kort));
    zet(velden[2], v.geintegreerd, false, luid_kleur(v.geintegreerd));
    zet(velden[3], v.bereik, false, thema::AAN_AMBER);
    zet(velden[4], v.ware_piek, false, boven_plafond(d, v.ware_piek) ? thema::AAN_ROOD : thema::AAN_AMBER);
    balk->laat_zien(v.kort);
}

void Luidheidspaneel::volg(std::optional<double> geintegreerd)
{
    strook->zet_geintegreerd(geintegreerd);
    strook->werk_bij();
}

void Luidheidspaneel::historie_gewist() { strook->teken_opnieuw(); }

void Luidheidspaneel::zet_spanne(int minuten)
{
    const int i = k_spanne->findData(minuten);
    if (i < 0) return;
    k_spanne->setCurrentIndex(i);
    strook->zet_spanne(minuten * 60);
}

int Luidheidspaneel::spanne() const { return strook->spanne() / 60; }

void Luidheidspaneel::zet_doelen(const std::vector<Doel>& lijst, std::size_t index)
{
    doelen = lijst;
    k_doel->clear();
    for (const Doel& d : doelen)
        k_doel->addItem(QString::fromStdString(doel_tekst(d)));
    kies_doel(static_cast<int>(std::min(index, doelen.size() - 1)));
}

void Luidheidspaneel::kies_doel(int index)
{
    gekozen = static_cast<std::size_t>(std::max(index, 0));
    k_doel->setCurrentIndex(index);
    // Each entry tells its figures, so the choice needs no manual.
    const Doel& d = doel();
    k_doel->setToolTip(QStringLiteral("%1: %2 LUFS \u00b1 %3 LU, ware piek tot %4 dBTP")
                           .arg(QString::fromStdString(d.naam), QString::number(d.lufs, 'f', 1),
                                QString::number(d.tolerantie, 'f', 1), QString::number(d.plafond, 'f', 1)));
    balk->zet_doel(d.lufs);
    strook->zet_doel(d);
    // The readouts take the new colours in the next cycle.
    for (Veld& veld : velden)
        veld.kleur.reset();
}

void Luidheidspaneel::vraag_wis()
{
    const auto gemeten_ms = static_cast<std::int64_t>(historie.totaal()) * HISTORIE_PUNT_MS;
    if (gemeten_ms <= WIS_ZONDER_VRAAG_MS) {
        wis_alles();
        return;
    }
    // Asked without blocking: the meter goes on measuring while the question stands.
    auto* vraag = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Wis"),
        QStringLiteral("De meting loopt %1 min. I, LRA, TP en de geschiedenis wissen?").arg(gemeten_ms / 60'000),
        QMessageBox::NoButton, this);
    vraag->setObjectName("luid_wis_vraag");
    vraag->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* wissen = vraag->addButton(QStringLiteral("Wissen"), QMessageBox::DestructiveRole);
    vraag->setDefaultButton(vraag->addButton(QStringLiteral("Niet wissen"), QMessageBox::RejectRole));
    connect(vraag, &QMessageBox::buttonClicked, this, [this, wissen](QAbstractButton* knop) {
        if (knop == wissen) wis_alles();
    });
    vraag->open();
}

void Luidheidspaneel::wis_alles() { emit wis(); }
