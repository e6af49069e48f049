// The window's three groups: the meter panel, the correlation panel and the
// control row, and the handler of the scale list.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <exception>

#include "meter.h"
#include "ui/doek.h"
#include "ui/knopstijl.h"
#include "ui/lettertype.h"
#include "ui/logo.h"
#include "ui/rij.h"
#include "ui/statusregel.h"
#include "ui/uitlezing.h"

namespace {

using Kant = Rij::Kant;

const QColor RAND{"#242427"};
const QColor GRIJS{"#3a3a3e"};

void kleur(QWidget* w, QColor achter, QColor voor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, achter);
    pal.setColor(QPalette::WindowText, voor);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A frame in a colour, with a 1-pixel outline when rand is given. Its items
// are laid out by a Rij of its own.
QFrame* frame(QWidget* ouder, QColor achter, std::optional<QColor> rand = std::nullopt)
{
    auto* f = new QFrame(ouder);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, achter);
    if (rand) {
        // A plain box frame draws its outline in the WindowText colour.
        pal.setColor(QPalette::WindowText, *rand);
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        f->setLineWidth(1);
    }
    f->setPalette(pal);
    f->setAutoFillBackground(true);
    new Rij(f);
    return f;
}

// A frame of a fixed size whose children are placed by hand.
QFrame* vaste_frame(QWidget* ouder, int b, int h)
{
    auto* f = new QFrame(ouder);
    kleur(f, PANEEL, PANEEL);
    f->setFixedSize(b, h);
    return f;
}

QLabel* etiket(QWidget* ouder, const QString& tekst, QColor achter, QColor voor)
{
    auto* l = new QLabel(tekst, ouder);
    kleur(l, achter, voor);
    return l;
}

Rij* rij(QWidget* w) { return static_cast<Rij*>(w->layout()); }

// The width of n average characters of the widget's own font.
int tekens(const QWidget* w, int n) { return n * w->fontMetrics().horizontalAdvance(QLatin1Char('0')); }

QComboBox* keuzelijst(QWidget* ouder, int breedte)
{
    auto* c = new QComboBox(ouder);
    c->setEditable(false);
    QStyleOptionComboBox optie;
    optie.initFrom(c);
    const QSize inhoud(tekens(c, breedte), c->fontMetrics().height());
    c->setFixedWidth(c->style()->sizeFromContents(QStyle::CT_ComboBox, &optie, inhoud, c).width());
    return c;
}

QCheckBox* vinkje(QWidget* ouder, QStyle* stijl)
{
    auto* v = new QCheckBox(ouder);
    v->setStyle(stijl);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Window, GRIJS);
    pal.setColor(QPalette::WindowText, QColor("#dddddd"));
    pal.setColor(QPalette::Base, QColor("#1a1a1c"));
    pal.setColor(QPalette::Text, QColor("#dddddd"));
    v->setPalette(pal);
    v->setBackgroundRole(QPalette::Window);
    v->setAutoFillBackground(true);
    return v;
}

} // namespace

void Meter::_bouw_paneel()
{
    auto* venster = new Rij(this);
    knopstijl = new Knopstijl;
    knopstijl->setParent(this);

    QFrame* paneel = frame(this, PANEEL, RAND);
    venster->voeg_toe(paneel, Kant::boven, {16, 16, 16, 8}, true);

    QFrame* knoppen = frame(paneel, PANEEL);
    rij(paneel)->voeg_toe(knoppen, Kant::links, {10, 12, 10, 10});
    k_memo = _knop(knoppen, "Memo", &Meter::wissel_memo);
    k_plus = _knop(knoppen, "+20 dB", &Meter::wissel_plus20);
    _knop(knoppen, "Reset", &Meter::reset_piek);

    QFrame* labels = vaste_frame(paneel, 24, 92);
    rij(paneel)->voeg_toe(labels, Kant::links, {0, 0, 10, 10});
    for (auto [tekst, y] : {std::pair{"L", 0}, std::pair{"R", 76}}) {
        QLabel* l = etiket(labels, tekst, QColor("#e8e8e8"), QColor("#111111"));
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
            QLabel* l = etiket(paneel, {}, PANEEL, PANEEL);
            l->setPixmap(QPixmap::fromImage(logo));
            rij(paneel)->voeg_toe(l, Kant::rechts, {10, 14, 0, 0});
        }
    } catch (const std::exception&) {
        logo = QImage();
    }

    QFrame* uitlezing = vaste_frame(paneel, 76, 92);
    rij(paneel)->voeg_toe(uitlezing, Kant::rechts, {0, 10, 10, 10});
    lbl_ovr = etiket(uitlezing, "OVR", QColor("#2a1412"), QColor("#9a9a9a"));
    lbl_ovr->setFont(segoe(8));
    lbl_ovr->setAlignment(Qt::AlignCenter);
    lbl_ovr->setFixedSize(68, 18);
    lbl_ovr->move(4, 38);
    QLabel* kop = etiket(uitlezing, "PIEK dB", PANEEL, QColor("#8a8a8a"));
    kop->setFont(segoe(7));
    kop->setAlignment(Qt::AlignCenter);
    kop->setGeometry(0, 21, 76, kop->sizeHint().height());
    for (int c = 0; c < 2; ++c) {
        // A fixed size: a new reading never asks for a new layout.
        lbl_db[c] = new Uitlezing("  -", uitlezing);
        kleur(lbl_db[c], PANEEL, QColor("#ffb648"));
        lbl_db[c]->setFont(consolas(12));
        lbl_db[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_db[c]->setFixedSize(72, 18);
        lbl_db[c]->move(0, c == 0 ? -1 : 75);
    }

    canvas = new Doek(92, paneel);
    rij(paneel)->voeg_toe(canvas, Kant::links, {6, 10, 10, 10}, true, true);
    connect(canvas, &Doek::nieuwe_maat, this, &Meter::leg_uit);
}

QPushButton* Meter::_knop(QWidget* ouder, const QString& tekst, void (Meter::*opdracht)())
{
    auto* k = new QPushButton(tekst, ouder);
    k->setStyle(knopstijl);
    k->setFont(segoe(8));
    QPalette pal = k->palette();
    pal.setColor(QPalette::Button, QColor("#1a1a1c"));
    pal.setColor(QPalette::ButtonText, QColor("#cfcfcf"));
    k->setPalette(pal);
    k->setFixedWidth(tekens(k, 8));
    k->setCursor(Qt::PointingHandCursor);
    rij(ouder)->voeg_toe(k, Kant::boven, {0, 0, 3, 3});
    connect(k, &QPushButton::clicked, this, opdracht);
    return k;
}

void Meter::_bouw_korrelatie()
{
    QFrame* paneel = frame(this, PANEEL, RAND);
    rij(this)->voeg_toe(paneel, Kant::boven, {16, 16, 0, 8}, true);

    QLabel* kop = etiket(paneel, "Fase", PANEEL, QColor("#cfcfcf"));
    kop->setFont(segoe(8));
    kop->setAlignment(Qt::AlignCenter);
    kop->setFixedWidth(tekens(kop, 8));
    rij(paneel)->voeg_toe(kop, Kant::links, {10, 6, 8, 8});

    k_canvas = new Doek(34, paneel);
    rij(paneel)->voeg_toe(k_canvas, Kant::links, {6, 10, 8, 8}, true, true);
    connect(k_canvas, &Doek::nieuwe_maat, this, &Meter::leg_korrelatie_uit);
}

void Meter::_bouw_bediening()
{
    QFrame* bediening = frame(this, GRIJS);
    rij(this)->voeg_toe(bediening, Kant::boven, {16, 16, 0, 12}, true);
    Rij* r = rij(bediening);

    r->voeg_toe(etiket(bediening, "Schaal", GRIJS, QColor("#dddddd")), Kant::links);
    k_schaal = keuzelijst(bediening, 20);
    for (const auto& [naam, record] : SCHALEN.items())
        k_schaal->addItem(QString::fromStdString(naam));
    k_schaal->setCurrentText(QString::fromStdString(schaal_naam));
    r->voeg_toe(k_schaal, Kant::links, {6, 16, 0, 0});
    connect(k_schaal, &QComboBox::activated, this, &Meter::kies_schaal);

    r->voeg_toe(etiket(bediening, "Ingang", GRIJS, QColor("#dddddd")), Kant::links);
    keuze = keuzelijst(bediening, 44);
    r->voeg_toe(keuze, Kant::links, {6, 16, 0, 0});
    // activated, not currentIndexChanged: choosing the input that is already
    // shown re-opens it too.
    connect(keuze, &QComboBox::activated, this, [this] {
        reset_piek();
        start_stream();
    });

    v_toon = vinkje(bediening, knopstijl);
    r->voeg_toe(v_toon, Kant::links, {0, 10, 0, 0});
    connect(v_toon, &QCheckBox::toggled, this, &Meter::wissel_toon);
    v_toon_uit = vinkje(bediening, knopstijl);
    r->voeg_toe(v_toon_uit, Kant::links, {0, 16, 0, 0});
    connect(v_toon_uit, &QCheckBox::toggled, this, &Meter::wissel_uitgang);
    benoem_toon();

    QLabel* merk = etiket(bediening, "Korvel-meter", GRIJS, QColor("#8f8f93"));
    merk->setFont(segoe(9));
    r->voeg_toe(merk, Kant::rechts, {16, 2, 0, 0});

    status = new Statusregel(bediening);
    kleur(status, GRIJS, QColor("#9a9a9a"));
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    r->voeg_toe(status, Kant::links, {}, false, true);
}

void Meter::kies_schaal()
{
    const std::string naam = k_schaal->currentText().toStdString();
    if (auto reden = zet_schaal(naam)) {
        // The active scale stays as it was; the list shows it again.
        k_schaal->setCurrentText(QString::fromStdString(schaal_naam));
        status->zet_tekst(QString("schaal \"%1\" niet bruikbaar: %2")
                              .arg(QString::fromStdString(naam), QString::fromStdString(*reden)));
        return;
    }
    schaal_naam = naam;
    benoem_toon();
    reset_piek();
    leg_uit();
}
