// The loudness panel of --loudness: only with the option, the window growing
// by the panel alone, its readouts and bar, and "  -" where no input is measured.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOption>
#include <cmath>

#include "audio/opname.h"
#include "settings/instellingen.h"
#include "steun/bestand.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "ui/doek.h"
#include "ui/historiestrook.h"
#include "ui/luidheidsbalk.h"
#include "ui/luidheidspaneel.h"
#include "ui/statusregel.h"
#include "ui/thema.h"

namespace {

constexpr const char* VELDEN[] = {"luid_m", "luid_s", "luid_i", "luid_lra", "luid_tp"};

QRect in_venster(const QWidget* w, const QWidget* venster) { return {w->mapTo(venster, QPoint(0, 0)), w->size()}; }
QColor tekstkleur(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

std::unique_ptr<Meter> maak(Testklok& klok, bool luidheid, bool proefbeeld = false)
{
    Startkeuzes k;
    k.luidheid = luidheid;
    k = testkeuzes(klok, k);
    k.proefbeeld = proefbeeld;
    auto m = std::make_unique<Meter>(Schalen(), std::move(k));
    m->show();
    QApplication::processEvents();
    return m;
}

TEST(Luidheidspaneel, AlleenMetDeOptieEnHetVensterGroeitMetHetPaneelAlleen)
{
    EigenMappen mappen;
    Testklok klok;
    auto zonder = maak(klok, false);
    auto met = maak(klok, true);
    EXPECT_EQ(zonder->findChild<Luidheidspaneel*>(), nullptr);
    EXPECT_EQ(zonder->findChild<QWidget*>("luid_m"), nullptr);
    auto* paneel = kind<Luidheidspaneel>(met.get(), "luidheid");
    ASSERT_NE(paneel, nullptr);

    const int groei = paneel->height() + 8;
    EXPECT_EQ(paneel->height(), 2 + 8 + HISTORIE_HOOGTE + 34 + 16)
        << "the history above a row as the correlation panel";
    EXPECT_EQ(met->size(), zonder->size() + QSize(0, groei));
    EXPECT_EQ(met->minimumSize(), zonder->minimumSize() + QSize(0, groei));

    // Below the correlation panel, 8 apart, as wide; the control row moves down
    // by the same amount and nothing above it moves.
    const QRect fase = in_venster(kind<QWidget>(met.get(), "korrelatiebalk")->parentWidget(), met.get());
    EXPECT_EQ(in_venster(paneel, met.get()), QRect(fase.left(), fase.bottom() + 1 + 8, fase.width(), paneel->height()));
    for (const char* naam : {"niveaubalken", "korrelatiebalk", "piek_l", "memo"})
        EXPECT_EQ(in_venster(kind<QWidget>(met.get(), naam), met.get()),
                  in_venster(kind<QWidget>(zonder.get(), naam), zonder.get()))
            << naam;
    const QRect rij_met = in_venster(kind<QWidget>(met.get(), "schaal")->parentWidget(), met.get());
    const QRect rij_zonder = in_venster(kind<QWidget>(zonder.get(), "schaal")->parentWidget(), zonder.get());
    EXPECT_EQ(rij_met, rij_zonder.translated(0, groei));

    // Caption at the left like "Fase", readouts in a row, then Wis, then the bar to the edge.
    QLabel* kop = paneel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(kop, nullptr);
    EXPECT_EQ(kop->text(), "Luidheid");
    EXPECT_EQ(kop->x(), 1 + 10);
    int x = kop->geometry().right();
    for (const char* naam : VELDEN) {
        QWidget* veld = kind<QWidget>(paneel, naam)->parentWidget();
        EXPECT_GT(veld->x(), x) << naam;
        x = veld->geometry().right();
    }
    auto* wis = kind<QPushButton>(paneel, "luid_wis");
    EXPECT_GT(wis->x(), x);
    auto* rapport = kind<QPushButton>(paneel, "luid_rapport");
    EXPECT_EQ(rapport->x(), wis->geometry().right() + 1 + 6 + 4);
    auto* doel = kind<QComboBox>(paneel, "luid_doel");
    EXPECT_EQ(doel->x(), rapport->geometry().right() + 1 + 6 + 6);
    EXPECT_EQ(doel->currentText(), "EBU R128 (\u221223 LUFS)");
    auto* spanne = kind<QComboBox>(paneel, "luid_spanne");
    EXPECT_EQ(spanne->x(), doel->geometry().right() + 1 + 6);
    EXPECT_EQ(spanne->currentText(), "10 min");
    auto* balk = kind<Luidheidsbalk>(paneel, "luidbalk");
    EXPECT_EQ(balk->x(), spanne->geometry().right() + 1 + 6);
    EXPECT_EQ(balk->geometry().right() + 1 + 10 + 1, paneel->width());
    EXPECT_EQ(balk->height(), 34);
    EXPECT_EQ(balk->aantal_blokken(), LUID_BLOKKEN);
}

// The saved size is the window's without the panel: a run with the option and
// one without show the same meter.
TEST(Luidheidspaneel, BewaardeMaatZonderHetPaneel)
{
    EigenMappen mappen;
    Testklok klok;
    auto met = maak(klok, true);
    const int groei = kind<Luidheidspaneel>(met.get(), "luidheid")->height() + 8;
    met->resize(1050, 400 + groei);
    met->close();
    EXPECT_EQ(lees_instellingen(instellingen_pad()).venster, QSize(1050, 400));

    EXPECT_EQ(maak(klok, false)->size(), QSize(1050, 400));
    EXPECT_EQ(maak(klok, true)->size(), QSize(1050, 400 + groei));
}

TEST(Luidheidspaneel, ProefbeeldEnToonOpDeMeterTonenStreepjes)
{
    EigenMappen mappen;
    Testklok klok;
    auto m = maak(klok, true, true);
    ASSERT_TRUE(m->opname().demo());
    for (bool toon : {false, true}) {
        kind<QCheckBox>(m.get(), "toon")->setChecked(toon);
        for (int i = 0; i < 3; ++i) {
            klok.nu += 20;
            m->tik();
        }
        for (const char* naam : VELDEN) {
            EXPECT_EQ(tekst_van(m.get(), naam), "  -") << naam;
            EXPECT_EQ(tekstkleur(kind<QWidget>(m.get(), naam)), thema::AAN_AMBER) << naam;
        }
        auto* balk = kind<Luidheidsbalk>(m.get(), "luidbalk");
        for (int i = 0; i < balk->aantal_blokken(); ++i)
            ASSERT_EQ(balk->kleur_van(i), luid_blok_kleur(i, 0)) << i;
    }
}

// A still picture (no input, every bar at the floor, the loudness unlit)
// paints nothing once it is shown: no canvas, readout or strip of the window
// is drawn again in the cycles within a second.
TEST(Luidheidspaneel, StilBeeldSchildertNiets)
{
    EigenMappen mappen;
    Testklok klok;
    auto m = maak(klok, true);
    for (int i = 0; i < 3; ++i) {
        klok.nu += 20;
        m->tik();
    }
    QApplication::processEvents();
    struct Teller : QObject {
        QStringList geschilderd;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) geschilderd << o->objectName() + "/" + o->metaObject()->className();
            return false;
        }
    } teller;
    for (QWidget* w : m->findChildren<QWidget*>())
        w->installEventFilter(&teller);
    m->installEventFilter(&teller);
    // The history strip moves on whole seconds; these cycles stay within one.
    klok.nu = (klok.nu / 1000 + 1) * 1000 + 20;
    m->tik();
    QApplication::processEvents();
    teller.geschilderd.clear();
    for (int i = 0; i < 40; ++i) {
        klok.nu += 20;
        m->tik();
        QApplication::processEvents();
    }
    EXPECT_TRUE(teller.geschilderd.isEmpty()) << teller.geschilderd.join(", ").toStdString();
}

// A moving picture (the demo: bars, readouts and the correlation every
// cycle) never asks for a new layout of the window.
TEST(Luidheidspaneel, BewegendBeeldVraagtGeenIndeling)
{
    EigenMappen mappen;
    Testklok klok;
    auto m = maak(klok, true, true);
    ASSERT_TRUE(m->opname().demo());
    // The first cycles give the readouts their first texts and mark the bars.
    for (int i = 0; i < 3; ++i) {
        klok.nu += 20;
        m->tik();
        QApplication::processEvents();
    }
    struct Teller : QObject {
        QStringList gevraagd;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::LayoutRequest) gevraagd << o->objectName() + "/" + o->metaObject()->className();
            return false;
        }
    } teller;
    for (QWidget* w : m->findChildren<QWidget*>())
        w->installEventFilter(&teller);
    m->installEventFilter(&teller);
    const QString voor = tekst_van(m.get(), "piek_l");
    bool bewogen = false;
    for (int i = 0; i < 100; ++i) {
        klok.nu += 20;
        m->tik();
        QApplication::processEvents();
        bewogen = bewogen || tekst_van(m.get(), "piek_l") != voor;
    }
    EXPECT_TRUE(bewogen) << "the demo picture moved no readout";
    EXPECT_TRUE(teller.gevraagd.isEmpty()) << teller.gevraagd.join(", ").toStdString();
}

// Readings as the panel shows them: one decimal, right-aligned, red for
// loudness more than 1 LU above -23 LUFS and a true peak at or above -1 dBTP,
// whatever the range.
TEST(Luidheidspaneel, UitlezingenEnHunKleur)
{
    const Historie h;
    Luidheidspaneel p(h, nullptr);
    p.resize(900, p.sizeHint().height());
    Luidheidwaarden w;
    w.momentaan = -21.9;
    w.kort = -22.04;
    w.geintegreerd = -30.25;
    w.bereik = 12.0;
    w.ware_piek = 0.4;
    p.laat_zien(&w);
    const struct {
        const char* naam;
        const char* tekst;
        QColor kleur;
    } verwacht[] = {
        {"luid_m", "-21.9", thema::AAN_ROOD},   {"luid_s", "-22.0", thema::AAN_AMBER},
        {"luid_i", "-30.2", thema::ONDER_BAND}, {"luid_lra", " 12.0", thema::AAN_AMBER},
        {"luid_tp", "  0.4", thema::AAN_ROOD},
    };
    for (const auto& v : verwacht) {
        EXPECT_EQ(tekst_van(&p, v.naam), v.tekst) << v.naam;
        EXPECT_EQ(tekstkleur(kind<QWidget>(&p, v.naam)), v.kleur) << v.naam;
    }
    // The band's lower edge itself still meets the target; a hair below does not.
    w.geintegreerd = -24.0;
    p.laat_zien(&w);
    EXPECT_EQ(tekstkleur(kind<QWidget>(&p, "luid_i")), thema::AAN_AMBER);
    w.geintegreerd = -24.05;
    p.laat_zien(&w);
    EXPECT_EQ(tekstkleur(kind<QWidget>(&p, "luid_i")), thema::ONDER_BAND);
    // A second into silence: the floor, not the filters' decay.
    w.momentaan = -137.7;
    p.laat_zien(&w);
    EXPECT_EQ(tekst_van(&p, "luid_m"), "<-70");
    p.laat_zien(nullptr);
    EXPECT_EQ(tekst_van(&p, "luid_m"), "  -");
    EXPECT_EQ(tekstkleur(kind<QWidget>(&p, "luid_m")), thema::AAN_AMBER);
}

TEST(Luidheidsbalk, BlokkenTotDeMetingRoodBovenHetDoelPlusEen)
{
    const struct {
        std::optional<double> lufs;
        int aan;
    } gevallen[] = {
        {std::nullopt, 0}, {-60.0, 0},  {-41.0, 0}, {-40.9, 1}, {-23.0, 36},
        {-22.0, 38},       {-21.9, 39}, {-5.0, 72}, {3.0, 72},  {-INFINITY, 0},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(luid_blokken_aan(g.lufs), g.aan) << (g.lufs ? *g.lufs : 0.0);

    // The red zone starts with the block above -22 LUFS, as the readouts' red.
    EXPECT_EQ(luid_blok_kleur(37, 72), thema::AAN_AMBER.rgb());
    EXPECT_EQ(luid_blok_kleur(38, 72), thema::AAN_ROOD.rgb());
    EXPECT_EQ(luid_blok_kleur(37, 0), thema::UIT_AMBER.rgb());
    EXPECT_EQ(luid_blok_kleur(38, 0), thema::UIT_ROOD.rgb());
    // Another target moves the red zone: 1 LU above -14 is block 56 on.
    EXPECT_EQ(luid_blok_kleur(55, 72, -14.0), thema::AAN_AMBER.rgb());
    EXPECT_EQ(luid_blok_kleur(56, 72, -14.0), thema::AAN_ROOD.rgb());
    EXPECT_EQ(luid_blok_kleur(39, 72, -18.5), thema::AAN_AMBER.rgb());
    EXPECT_EQ(luid_blok_kleur(47, 72, -18.5), thema::AAN_ROOD.rgb());

    Luidheidsbalk b;
    b.resize(600, 34);
    b.laat_zien(-21.9);
    for (int i = 0; i < b.aantal_blokken(); ++i)
        ASSERT_EQ(b.kleur_van(i), luid_blok_kleur(i, 39)) << i;
    // The picture: a lit red block left of the right end, an unlit one at it,
    // and the target mark between blocks 35 and 36.
    const QImage beeld = b.grab().toImage();
    EXPECT_EQ(beeld.pixelColor(4 + 38 * 592 / 72 + 2, 10), thema::AAN_ROOD);
    EXPECT_EQ(beeld.pixelColor(4 + 70 * 592 / 72 + 2, 10), thema::UIT_ROOD);
    EXPECT_EQ(beeld.pixelColor(4 + 296 - 1, 10), thema::DOEL);

    // The streaming target: its mark at -14 LUFS, -23 an ordinary tick.
    b.zet_doel(-14.0);
    b.laat_zien(-12.0);
    const QImage stroom = b.grab().toImage();
    EXPECT_EQ(stroom.pixelColor(4 + 54 * 592 / 72 - 1, 10), thema::DOEL);
    EXPECT_NE(stroom.pixelColor(4 + 296 - 1, 10), thema::DOEL);
    EXPECT_EQ(stroom.pixelColor(4 + 55 * 592 / 72 + 2, 10), thema::AAN_AMBER);
    EXPECT_EQ(stroom.pixelColor(4 + 56 * 592 / 72 + 2, 10), thema::AAN_ROOD);

    // A reading unchanged over a new layout and a new target is shown again.
    for (const double doel : {-23.0, -18.0}) {
        b.zet_doel(doel);
        b.resize(b.width() == 600 ? 500 : 600, 34);
        b.laat_zien(-12.0);
        for (int i = 0; i < b.aantal_blokken(); ++i)
            ASSERT_EQ(b.kleur_van(i), luid_blok_kleur(i, luid_blokken_aan(-12.0), doel)) << doel << " " << i;
    }
}

// A target chosen in the panel decides the red and is saved; the next run
// starts with it. The user's own target from the settings file joins the list.
TEST(Luidheidspaneel, DoelKiezenEnBewaren)
{
    EigenMappen mappen;
    Testklok klok;
    schrijf_instellingenbestand(R"({"eigen_doel_lufs": -18, "eigen_plafond_dbtp": -3})");
    {
        auto m = maak(klok, true);
        auto* paneel = kind<Luidheidspaneel>(m.get(), "luidheid");
        auto* doel = kind<QComboBox>(m.get(), "luid_doel");
        // Each target with its loudness, the list wide enough for every one.
        const char* const teksten[] = {"EBU R128 (\u221223 LUFS)", "ATSC A/85 (\u221224 LUFS)",
                                       "streaming (\u221214 LUFS)", "podcast (\u221216 LUFS)", "eigen (\u221218 LUFS)"};
        ASSERT_EQ(doel->count(), 5);
        QStyleOptionComboBox optie;
        optie.initFrom(doel);
        const QRect veld =
            doel->style()->subControlRect(QStyle::CC_ComboBox, &optie, QStyle::SC_ComboBoxEditField, doel);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(doel->itemText(i), QString::fromUtf8(teksten[i]));
            EXPECT_LE(doel->fontMetrics().horizontalAdvance(doel->itemText(i)), veld.width()) << teksten[i];
        }
        emit doel->activated(2);
        EXPECT_EQ(paneel->doel().naam, "streaming");
        Luidheidwaarden w;
        w.momentaan = -13.5;
        w.kort = -12.9;
        w.ware_piek = -1.5;
        paneel->laat_zien(&w);
        EXPECT_EQ(tekstkleur(kind<QWidget>(m.get(), "luid_m")), thema::AAN_AMBER);
        EXPECT_EQ(tekstkleur(kind<QWidget>(m.get(), "luid_s")), thema::AAN_ROOD);
        EXPECT_EQ(tekstkleur(kind<QWidget>(m.get(), "luid_tp")), thema::AAN_AMBER);
        emit doel->activated(4);
        paneel->laat_zien(&w);
        EXPECT_EQ(tekstkleur(kind<QWidget>(m.get(), "luid_m")), thema::AAN_ROOD);
        EXPECT_EQ(tekstkleur(kind<QWidget>(m.get(), "luid_tp")), thema::AAN_ROOD);
        m->close();
    }
    const Instellingen bewaard = lees_instellingen(instellingen_pad());
    EXPECT_EQ(bewaard.doel, nlohmann::ordered_json("eigen"));
    EXPECT_EQ(bewaard.eigen_doel_lufs, nlohmann::ordered_json(-18));
    EXPECT_EQ(kind<QComboBox>(maak(klok, true).get(), "luid_doel")->currentText(), "eigen (\u221218 LUFS)");

    // A bad value of the user's own: refused, said in the status line, EBU R128 holds.
    schrijf_instellingenbestand(R"({"doel": "eigen", "eigen_doel_lufs": -60, "eigen_plafond_dbtp": -3})");
    auto m = maak(klok, true);
    EXPECT_EQ(kind<QComboBox>(m.get(), "luid_doel")->currentText(), "EBU R128 (\u221223 LUFS)");
    EXPECT_NE(tekst_van(m.get(), "status").indexOf("eigen_doel_lufs moet een getal van -40 tot -5 zijn"), -1)
        << tekst_van(m.get(), "status").toStdString();
    // Without the panel nothing is judged.
    EXPECT_EQ(tekst_van(maak(klok, false).get(), "status").indexOf("eigen_doel"), -1);
}

// The history strip: short-term loudness on the target line for a steady
// -23 LUFS reading, momentary beneath, the band around the target, the
// integrated loudness dashed across; the span and Wis redraw it.
TEST(Luidheidspaneel, Historie)
{
    EigenMappen mappen;
    // The run's history, which the panel shows; "Wis" asks the run for a new
    // one, as the engine does.
    Historie h;
    Luidheidspaneel p(h, nullptr);
    QObject::connect(&p, &Luidheidspaneel::wis, &p, [&] {
        h.wis();
        p.historie_gewist();
    });
    p.resize(900, p.sizeHint().height());
    p.show();
    QApplication::processEvents();
    auto* strook = kind<Historiestrook>(&p, "luid_historie");
    const int b = strook->width();
    ASSERT_GT(b, 600);
    EXPECT_EQ(strook->height(), HISTORIE_HOOGTE);
    Luidheidwaarden w;
    w.kort = -23.0;
    w.momentaan = -20.0;
    w.geintegreerd = -23.0;
    std::int64_t nu = 0;
    const auto cycli = [&](double seconden) {
        for (int i = 0; i < static_cast<int>(seconden * 50); ++i, nu += 20) {
            h.stap(nu, w.kort, w.momentaan);
            p.laat_zien(&w);
            p.volg(w.geintegreerd);
        }
    };
    cycli(12.0);
    // A column in a gap of the dashed line, so what lies beneath shows.
    const auto gat = [](int x) { return x - (x % 8 < 4 ? x % 8 + 1 : 0); };
    const int rechts = gat(b - 1);
    const int doel = strook->rij_van(-23.0);
    QImage beeld = strook->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(rechts, doel), thema::AAN_AMBER) << "S on the target line";
    EXPECT_EQ(beeld.pixelColor(rechts, strook->rij_van(-20.0)), thema::HISTORIE_M);
    EXPECT_EQ(beeld.pixelColor(rechts, strook->rij_van(-30.0)), thema::ACHTER);
    EXPECT_EQ(beeld.pixelColor(gat(10), doel), thema::DOEL) << "no history yet at the left";
    EXPECT_EQ(beeld.pixelColor(gat(10), strook->rij_van(-23.6)), thema::HISTORIE_BAND);
    EXPECT_EQ(beeld.pixelColor(0, doel), thema::HISTORIE_I);
    // 12 s of 10 minutes is 2 % of the width.
    EXPECT_EQ(beeld.pixelColor(gat(b - b / 100), doel), thema::AAN_AMBER);
    EXPECT_EQ(beeld.pixelColor(gat(b - b * 3 / 100), doel), thema::DOEL);

    // One minute: 12 s is a fifth of the width.
    p.zet_spanne(1);
    EXPECT_EQ(p.spanne(), 1);
    beeld = strook->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(gat(b - b / 6), doel), thema::AAN_AMBER);
    EXPECT_EQ(beeld.pixelColor(gat(b - b / 4), doel), thema::DOEL);

    // Louder: the new second scrolls in at the right, above the band.
    w.kort = -14.0;
    cycli(1.0);
    beeld = strook->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(rechts, strook->rij_van(-14.0)), thema::AAN_AMBER);
    EXPECT_EQ(beeld.pixelColor(gat(b - b / 6), doel), thema::AAN_AMBER);

    kind<QPushButton>(&p, "luid_wis")->click();
    beeld = strook->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(rechts, doel), thema::DOEL);
}

// "Wis" clears a short measurement at once; after more than a minute it asks
// first, and "Niet wissen" keeps everything.
TEST(Luidheidspaneel, WisVraagtNaMeerDanEenMinuut)
{
    // The run's history; "Wis" asks the run for a new one, as the engine does.
    Historie h;
    Luidheidspaneel p(h, nullptr);
    p.resize(900, p.sizeHint().height());
    p.show();
    int gewist = 0;
    QObject::connect(&p, &Luidheidspaneel::wis, [&] {
        ++gewist;
        h.wis();
        p.historie_gewist();
    });
    Luidheidwaarden w;
    w.kort = -23.0;
    std::int64_t nu = 0;
    const auto meet = [&](int seconden) {
        for (int i = 0; i < seconden * 10; ++i, nu += HISTORIE_PUNT_MS) {
            h.stap(nu, w.kort, w.momentaan);
            p.volg(w.geintegreerd);
        }
    };
    auto* wis = kind<QPushButton>(&p, "luid_wis");
    EXPECT_FALSE(wis->toolTip().isEmpty());

    meet(59);
    wis->click();
    EXPECT_EQ(gewist, 1) << "under a minute: cleared at once";
    EXPECT_EQ(p.geschiedenis().totaal(), 0u);
    EXPECT_EQ(p.findChild<QMessageBox*>("luid_wis_vraag"), nullptr);

    meet(61);
    const auto vraag_en_antwoord = [&](const QString& antwoord) {
        wis->click();
        auto* vraag = p.findChild<QMessageBox*>("luid_wis_vraag");
        ASSERT_NE(vraag, nullptr);
        EXPECT_TRUE(vraag->isVisible());
        EXPECT_TRUE(vraag->text().contains("1 min")) << vraag->text().toStdString();
        EXPECT_EQ(vraag->defaultButton()->text(), "Niet wissen") << "the safe answer is the default";
        for (QAbstractButton* k : vraag->buttons())
            if (k->text() == antwoord) k->click();
        QApplication::processEvents();
    };
    vraag_en_antwoord("Niet wissen");
    EXPECT_EQ(gewist, 1);
    EXPECT_EQ(p.geschiedenis().totaal(), 610u);
    vraag_en_antwoord("Wissen");
    EXPECT_EQ(gewist, 2);
    EXPECT_EQ(p.geschiedenis().totaal(), 0u);
}

// The history's time marks go back from the newest second at the right, a
// step that leaves room for their labels; the axis gives way to the target.
TEST(Historiestrook, TijdmerkenEnAs)
{
    const struct {
        int breedte, spanne;
        const char* eerste;
        int x_eerste, aantal;
    } gevallen[] = {
        {900, 60, "\u221210 s", 899 - 150, 5},    // 15 px a second: every 10 s
        {600, 600, "\u22122 min", 599 - 120, 4},  // 1 px a second: every 2 min
        {900, 3600, "\u22125 min", 899 - 75, 11}, // a quarter pixel a second: every 5 min
        {300, 60, "\u221230 s", 299 - 150, 1},
    };
    for (const auto& g : gevallen) {
        const auto merken = tijdmerken(g.breedte, g.spanne);
        ASSERT_EQ(static_cast<int>(merken.size()), g.aantal) << g.breedte << " px, " << g.spanne << " s";
        EXPECT_EQ(merken.front().tekst, QString::fromUtf8(g.eerste));
        EXPECT_EQ(merken.front().x, g.x_eerste);
        for (std::size_t i = 1; i < merken.size(); ++i)
            EXPECT_GE(merken[i - 1].x - merken[i].x, 70);
    }
    EXPECT_TRUE(tijdmerken(0, 600).empty());
    EXPECT_EQ(as_waarden(-23.0), (std::vector<double>{-35.0, -29.0, -17.0, -11.0}));
    EXPECT_EQ(as_waarden(-16.0), (std::vector<double>{-35.0, -29.0, -23.0, -11.0}));
}

// The strip shows its axis and legend: ink of text where no trace is.
TEST(Historiestrook, AsEnLegendaStaanInBeeld)
{
    Historie h;
    Historiestrook strook(h);
    strook.resize(600, HISTORIE_HOOGTE);
    strook.teken_opnieuw();
    const QImage beeld = strook.grab().toImage();
    const auto inkt = [&](QRect vak, QColor kleur) {
        for (int y = vak.top(); y <= vak.bottom(); ++y)
            for (int x = vak.left(); x <= vak.right(); ++x)
                if (beeld.pixelColor(x, y) == kleur) return true;
        return false;
    };
    const int y = strook.rij_van(-29.0);
    EXPECT_TRUE(inkt(QRect(5, y - 5, 20, 10), thema::OPSCHRIFT)) << "the axis label -29";
    EXPECT_TRUE(inkt(QRect(0, y, 3, 1), thema::STREEP)) << "the axis tick";
    EXPECT_TRUE(inkt(QRect(520, 0, 80, 12), thema::DOEL)) << "the legend's target";
    EXPECT_TRUE(inkt(QRect(600 - 1 - 120, 0, 1, 3), thema::STREEP)) << "the -2 min mark";
}

// However narrow the bar, its labels never run together ("-41-35"), and the
// target's label is always there.
TEST(Luidheidsbalk, OpschriftenLopenNietInElkaar)
{
    for (const double doel : {-23.0, -16.0, -18.5}) {
        for (const int breedte : {120, 160, 250, 400, 900}) {
            Luidheidsbalk balk;
            balk.zet_doel(doel);
            balk.resize(breedte, 34);
            balk.show();
            std::vector<QRect> vakken;
            bool doel_label = false;
            for (int i = 0; i < balk.aantal_items(); ++i) {
                const Doek::Item& it = balk.item(i);
                if (it.soort != Doek::Soort::tekst) continue;
                vakken.push_back(it.vlak);
                doel_label = doel_label || it.kleur == thema::DOEL.rgb();
            }
            EXPECT_TRUE(doel_label) << doel << " LUFS at " << breedte << " px";
            EXPECT_GE(vakken.size(), 2u) << doel << " LUFS at " << breedte << " px";
            for (std::size_t a = 0; a < vakken.size(); ++a)
                for (std::size_t b = a + 1; b < vakken.size(); ++b)
                    EXPECT_FALSE(vakken[a].adjusted(-1, 0, 1, 0).intersects(vakken[b]))
                        << doel << " LUFS at " << breedte << " px: labels " << a << " and " << b;
        }
    }
}

} // namespace
