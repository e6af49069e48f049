// The window's widget tree: sizes and places of the three groups, the packing
// layout, the controls' wiring and the flat buttons' colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include "audio/opname.h"
#include "steun/venster.h"
#include "ui/indeling.h"
#include "ui/doek.h"
#include "ui/rij.h"
#include "ui/statusregel.h"
#include "ui/thema.h"

namespace {

QRect in_venster(QWidget* w, QWidget* venster) { return QRect(w->mapTo(venster, QPoint(0, 0)), w->size()); }

// The window as a user sees it, its widgets found by name.
struct VensterTest : Vensterproef {
    void bouw()
    {
        m = getoond({}, schalen);
        canvas = kind<Doek>(m.get(), "niveaubalken");
        k_canvas = kind<Doek>(m.get(), "korrelatiebalk");
        status = kind<Statusregel>(m.get(), "status");
        k_memo = kind<QPushButton>(m.get(), "memo");
        k_plus = kind<QPushButton>(m.get(), "plus20");
        lbl_ovr = kind<QLabel>(m.get(), "ovr");
        lbl_db = {kind<QLabel>(m.get(), "piek_l"), kind<QLabel>(m.get(), "piek_r")};
        k_schaal = kind<QComboBox>(m.get(), "schaal");
        keuze = kind<QComboBox>(m.get(), "ingang");
        v_toon = kind<QCheckBox>(m.get(), "toon");
        v_toon_uit = kind<QCheckBox>(m.get(), "toon_uit");
    }
    Schalen schalen;
    std::unique_ptr<Meter> m;
    Doek* canvas = nullptr;
    Doek* k_canvas = nullptr;
    Statusregel* status = nullptr;
    QPushButton* k_memo = nullptr;
    QPushButton* k_plus = nullptr;
    QLabel* lbl_ovr = nullptr;
    std::array<QLabel*, 2> lbl_db{};
    QComboBox* k_schaal = nullptr;
    QComboBox* keuze = nullptr;
    QCheckBox* v_toon = nullptr;
    QCheckBox* v_toon_uit = nullptr;
};

TEST_F(VensterTest, VensterMaatEnGroepenVanBovenAf)
{
    bouw();
    EXPECT_EQ(m->size(), QSize(1200, 270));
    EXPECT_EQ(m->minimumSize(), QSize(VENSTER_MIN_BREEDTE, VENSTER_MIN_HOOGTE));

    QWidget* paneel = canvas->parentWidget();
    QWidget* k_paneel = k_canvas->parentWidget();
    QWidget* bediening = k_schaal->parentWidget();
    // 16, meter panel, 8, correlation panel, 8, control row, 4, status line;
    // each 16 from the sides.
    EXPECT_EQ(in_venster(paneel, m.get()), QRect(16, 16, 1168, 2 + 92 + 20));
    EXPECT_EQ(in_venster(k_paneel, m.get()), QRect(16, 16 + 114 + 8, 1168, 2 + 34 + 16));
    const QRect rij = in_venster(bediening, m.get());
    EXPECT_EQ(rij.topLeft(), QPoint(16, 16 + 114 + 8 + 52 + 8));
    EXPECT_EQ(rij.width(), 1168);
    const QRect regel = in_venster(status, m.get());
    EXPECT_EQ(regel.topLeft(), QPoint(16, rij.bottom() + 1 + 4));
    EXPECT_EQ(regel.width(), 1168);
    EXPECT_LE(regel.bottom() + 1 + 8, 270);

    // The panels' 1-pixel outline around their own colour.
    const QImage beeld = paneel->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(0, 50), QColor("#242427"));
    EXPECT_EQ(beeld.pixelColor(5, 0), QColor("#242427"));
    EXPECT_EQ(beeld.pixelColor(1, 50), thema::PANEEL);
}

TEST_F(VensterTest, MeterpaneelVanLinksNaarRechts)
{
    bouw();
    QWidget* paneel = canvas->parentWidget();
    QWidget* knoppen = k_memo->parentWidget();
    QWidget* labels = nullptr;
    for (auto* l : paneel->findChildren<QLabel*>()) {
        if (l->text() == "L") labels = l->parentWidget();
    }
    ASSERT_NE(labels, nullptr);
    QWidget* uitlezing = lbl_ovr->parentWidget();

    auto plek = [&](QWidget* w) { return QRect(w->mapTo(paneel, QPoint(0, 0)), w->size()); };
    // Inside the 1-pixel outline: 10, buttons, 12, tags (24), 6, canvas, 10, readouts (76), 10.
    EXPECT_EQ(plek(knoppen).left(), 1 + 10);
    EXPECT_EQ(plek(labels), QRect(plek(knoppen).right() + 1 + 12, 1 + 10, 24, 92));
    EXPECT_EQ(plek(canvas), QRect(plek(labels).right() + 1 + 6, 1 + 10, plek(canvas).width(), 92));
    EXPECT_EQ(plek(uitlezing), QRect(plek(canvas).right() + 1 + 10, 1 + 10, 76, 92));
    EXPECT_EQ(plek(uitlezing).right() + 1 + 10, paneel->width() - 1);

    // The buttons: 8 characters of their own font wide, stacked 3 + 3 apart.
    const int breed = 8 * k_memo->fontMetrics().horizontalAdvance('0');
    EXPECT_EQ(k_memo->width(), breed);
    EXPECT_EQ(k_plus->y() - (k_memo->y() + k_memo->height()), 6);
    EXPECT_EQ(k_memo->cursor().shape(), Qt::PointingHandCursor);

    // Fixed places inside the readout column.
    EXPECT_EQ(lbl_ovr->geometry(), QRect(4, 38, 68, 18));
    EXPECT_EQ(lbl_db[0]->geometry(), QRect(0, -1, 72, 18));
    EXPECT_EQ(lbl_db[1]->geometry(), QRect(0, 75, 72, 18));
    // The readout face is monospaced: every character of a reading has the
    // advance of the digit 0, whatever face the machine substitutes.
    const QFontMetrics fm(lbl_db[0]->font());
    for (QChar c : QString(" -.<123456789"))
        EXPECT_EQ(fm.horizontalAdvance(c), fm.horizontalAdvance('0')) << c.toLatin1();
}

TEST_F(VensterTest, KorrelatiepaneelEnBedieningsrij)
{
    bouw();
    QWidget* k_paneel = k_canvas->parentWidget();
    QLabel* fase = k_paneel->findChild<QLabel*>();
    ASSERT_NE(fase, nullptr);
    EXPECT_EQ(fase->text(), "Fase");
    EXPECT_EQ(fase->x(), 1 + 10);
    EXPECT_EQ(fase->width(), 8 * fase->fontMetrics().horizontalAdvance('0'));
    EXPECT_EQ(k_canvas->geometry(), QRect(fase->x() + fase->width() + 12, 1 + 8,
                                          k_paneel->width() - 1 - 10 - (fase->x() + fase->width() + 12), 34));

    // Control row: Schaal 6 list 16 Ingang 6 list 16 check 10 check, brand 2
    // at the right; the status line has a row of its own below.
    QWidget* rij = k_schaal->parentWidget();
    QLabel *merk = nullptr, *schaal = nullptr, *ingang = nullptr;
    for (auto* l : rij->findChildren<QLabel*>()) {
        if (l->text() == "Korvel-meter") merk = l;
        if (l->text() == "Schaal") schaal = l;
        if (l->text() == "Ingang") ingang = l;
    }
    ASSERT_TRUE(merk && schaal && ingang);
    EXPECT_EQ(schaal->x(), 0);
    EXPECT_EQ(merk->geometry().right() + 1 + 2, rij->width());
    EXPECT_EQ(k_schaal->x(), schaal->geometry().right() + 1 + 6);
    EXPECT_EQ(ingang->x(), k_schaal->geometry().right() + 1 + 16);
    EXPECT_EQ(keuze->x(), ingang->geometry().right() + 1 + 6);
    EXPECT_EQ(v_toon->x(), keuze->geometry().right() + 1 + 16);
    EXPECT_EQ(v_toon_uit->x(), v_toon->geometry().right() + 1 + 10);
    EXPECT_LE(v_toon_uit->geometry().right() + 1 + 16, merk->x());
    EXPECT_NE(status->parentWidget(), rij);

    EXPECT_EQ(k_schaal->count(), 2);
    EXPECT_EQ(k_schaal->currentText(), "TV broadcast");
    EXPECT_FALSE(v_toon->text().isEmpty());
}

// The status line uses the stand-in of Segoe UI where that is missing; a text
// that does not fit in its two lines ends in "…" and is the line's tooltip.
TEST_F(VensterTest, StatusregelKortEenTeLangeTekstIn)
{
    bouw();
    EXPECT_EQ(QFontInfo(status->font()).family(), "Liberation Sans") << "no stand-in for Segoe UI";
    status->zet_tekst("bron openen");
    EXPECT_TRUE(status->past());
    EXPECT_EQ(status->toolTip(), "");
    const QString lang = "ingang mislukt: " + QString("de JACK-server viel weg; ").repeated(20);
    status->zet_tekst(lang);
    EXPECT_FALSE(status->past());
    EXPECT_EQ(status->toolTip(), lang);
    const QImage beeld = status->grab().toImage();
    bool tot_het_eind = false;
    for (int x = beeld.width() - 16; x < beeld.width(); ++x) {
        for (int y = 0; y < beeld.height(); ++y)
            tot_het_eind = tot_het_eind || beeld.pixelColor(x, y) != beeld.pixelColor(0, 0);
    }
    EXPECT_TRUE(tot_het_eind) << "the shortened text does not reach the end of the line";
    m->resize(4000, 270);
    QApplication::processEvents();
    EXPECT_TRUE(status->past());
    EXPECT_EQ(status->toolTip(), "");
}

TEST_F(VensterTest, BredereVensterVerbreedtAlleenDeDoekenEnDeStatusregel)
{
    bouw();
    const int doek = canvas->width(), k_doek = k_canvas->width(), breedte_status = status->width();
    const int lijst = keuze->width();
    m->resize(1400, 400);
    QApplication::processEvents();
    EXPECT_EQ(canvas->width(), doek + 200);
    EXPECT_EQ(k_canvas->width(), k_doek + 200);
    EXPECT_EQ(status->width(), breedte_status + 200);
    EXPECT_EQ(keuze->width(), lijst);
    EXPECT_EQ(canvas->height(), 92);

    m->resize(500, 200);
    QApplication::processEvents();
    EXPECT_EQ(m->size(), QSize(VENSTER_MIN_BREEDTE, VENSTER_MIN_HOOGTE));
}

TEST_F(VensterTest, LogoStaatRechtsNaastDeUitlezing)
{
    QImage beeld(400, 100, QImage::Format_ARGB32);
    beeld.fill(Qt::white);
    ASSERT_TRUE(beeld.save(mappen.programma.filePath("mijn-logo.png")));
    bouw();

    QWidget* paneel = canvas->parentWidget();
    QLabel* label = nullptr;
    for (auto* l : paneel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!l->pixmap().isNull()) label = l;
    }
    ASSERT_NE(label, nullptr);
    QWidget* uitlezing = lbl_ovr->parentWidget();
    EXPECT_EQ(label->geometry(), QRect(paneel->width() - 1 - 14 - 248, (paneel->height() - 62) / 2, 248, 62));
    EXPECT_EQ(uitlezing->geometry().right() + 1 + 20, label->x());
}

TEST_F(VensterTest, OnleesbaarLogoLaatHetPaneelZonderLogo)
{
    QFile kapot(mappen.programma.filePath("logo.png"));
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    kapot.write("geen png");
    kapot.close();
    bouw();
    EXPECT_EQ(m->findChild<QLabel*>("logo"), nullptr);
    QWidget* uitlezing = lbl_ovr->parentWidget();
    EXPECT_EQ(uitlezing->geometry().right() + 1 + 10, canvas->parentWidget()->width() - 1);
}

// The flat style paints with the palette, so wissel_memo's colours show.
TEST_F(VensterTest, VlakkeKnopSchildertMetHetPalet)
{
    bouw();
    auto kleur_in_hoek = [](QPushButton* k) { return k->grab().toImage().pixelColor(2, 2); };
    EXPECT_EQ(kleur_in_hoek(k_memo), QColor("#1a1a1c"));
    k_memo->click();
    EXPECT_EQ(kleur_in_hoek(k_memo), QColor("#7a3b00"));
    k_plus->setDown(true);
    EXPECT_EQ(kleur_in_hoek(k_plus), QColor("#2a2a2e"));

    // A pressed check button shows its text in white, else in #ddd.
    auto helderste = [](QWidget* w) {
        const QImage beeld = w->grab().toImage();
        int max = 0;
        for (int y = 0; y < beeld.height(); ++y) {
            for (int x = 0; x < beeld.width(); ++x)
                max = std::max(max, qRed(beeld.pixel(x, y)));
        }
        return max;
    };
    EXPECT_EQ(helderste(v_toon), 0xdd);
    v_toon->setDown(true);
    EXPECT_EQ(helderste(v_toon), 0xff);
}

TEST_F(VensterTest, KnoppenEnLijstenRoepenHunHandelingAan)
{
    bouw();
    k_memo->click();
    EXPECT_TRUE(m->stand().memo());
    k_plus->click();
    EXPECT_TRUE(m->stand().plus20());
    m->tik();
    naalden(*m).over = true;
    for (auto* k : k_memo->parentWidget()->findChildren<QPushButton*>()) {
        if (k->text() == "Reset") k->click();
    }
    EXPECT_EQ(m->stand().piek()[0], -200.0);
    EXPECT_FALSE(m->opname().meting().over.load());

    // Choosing an input, also the one shown, clears the held peaks first.
    m->tik();
    emit keuze->activated(keuze->currentIndex());
    EXPECT_EQ(m->stand().piek()[1], -200.0);

    // The tone on the meter drives the needles to its level in the next cycles.
    v_toon->click();
    for (int i = 0; i < 10; ++i)
        m->tik();
    EXPECT_EQ(lbl_db[0]->text(), " 11.0"); // -9 dB and the +20 dB gain
    v_toon->click();
    EXPECT_FALSE(v_toon->isChecked());
}

TEST_F(VensterTest, OnbruikbareSchaalLaatDeActieveStaan)
{
    schalen.voeg_samen({{"Kapot", Json{{"knik", Json::array()}}}});
    bouw();
    ASSERT_EQ(k_schaal->count(), 3);
    k_schaal->setCurrentIndex(2);
    emit k_schaal->activated(2);
    EXPECT_EQ(m->schaal_naam(), "TV broadcast");
    EXPECT_EQ(k_schaal->currentText(), "TV broadcast");
    EXPECT_TRUE(status->text().startsWith("schaal \"Kapot\" niet bruikbaar: ")) << status->text().toStdString();
    EXPECT_EQ(v_toon->text(), "toon -9 dB op de meter");
}

// The packing rule itself, on plain widgets.
TEST(RijTest, LaatstToegevoegdeVerliestEerstEnGroeiNeemtDeRest)
{
    QWidget ouder;
    auto* rij = new Rij(&ouder);
    auto vak = [&](int b, int h) {
        auto* w = new QWidget(&ouder);
        w->setFixedSize(b, h);
        return w;
    };
    QWidget* a = vak(50, 20);
    QWidget* r = vak(30, 40);
    auto* groei = new Doek(10, &ouder);
    rij->voeg_toe(a, Rij::Kant::links, {5, 5, 2, 2});
    rij->voeg_toe(r, Rij::Kant::rechts, {3, 4, 0, 0});
    rij->voeg_toe(groei, Rij::Kant::links, {1, 1, 0, 0}, true, true);
    EXPECT_EQ(rij->sizeHint(), QSize(60 + 37 + 2, 40));

    rij->setGeometry(QRect(0, 0, 200, 40));
    EXPECT_EQ(a->geometry(), QRect(5, 10, 50, 20)); // centred across the line
    EXPECT_EQ(r->geometry(), QRect(200 - 4 - 30, 0, 30, 40));
    EXPECT_EQ(groei->geometry(), QRect(61, 0, 200 - 37 - 60 - 2, 40)); // fills, takes the rest

    // Too short: the right item gets the 20 pixels that remain, and the
    // expanding one, added last, nothing.
    rij->setGeometry(QRect(0, 0, 80, 40));
    EXPECT_EQ(a->geometry(), QRect(5, 10, 50, 20));
    EXPECT_EQ(r->x(), 60 + 3);
    EXPECT_EQ(groei->width(), 0);
}

} // namespace
