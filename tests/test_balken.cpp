// Level bars: segment colours, the peak-hold segment, the scale marks and the
// bars as drawn on the level canvas.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "meter.h"
#include "ui/balken.h"
#include "ui/doek.h"

namespace {

const QRgb LIT = AAN_AMBER.rgb(), DONKER = UIT_AMBER.rgb(), ROOD = AAN_ROOD.rgb(), ROOD_UIT = UIT_ROOD.rgb();

TEST(SegmentKleur, Tabel)
{
    struct Geval {
        int i;
        double p_nu;
        int k;
        double rood;
        QRgb kleur;
    };
    // N = 100 throughout.
    const Geval gevallen[] = {
        {49, 0.5, -1, 1.0, LIT},         // centre 0.495 is reached
        {50, 0.5, -1, 1.0, DONKER},      // centre 0.505 is not
        {50, 0.5, 50, 1.0, PIEK.rgb()},  // peak hold in the amber zone
        {49, 0.5, 49, 1.0, PIEK.rgb()},  // peak hold comes before lit
        {80, 0.9, -1, 0.8011, ROOD},     // centre 0.805 is in the red zone
        {79, 0.9, -1, 0.8011, LIT},      // centre 0.795 is not
        {85, 0.9, 85, 0.8011, ROOD},     // peak hold in the red zone
        {95, 0.9, -1, 0.8011, ROOD_UIT}, // unlit red
        {0, 0.0, -1, 0.8011, DONKER},    // the floor lights nothing
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(segment_kleur(g.i, 100, g.p_nu, g.k, g.rood), g.kleur) << "segment " << g.i << " p " << g.p_nu;
    }
}

TEST(PiekSegment, NaasteMiddenHalfNaarEven)
{
    EXPECT_EQ(piek_segment(0.7, 100), 70);   // 69.5 -> 70
    EXPECT_EQ(piek_segment(0.695, 100), 69); // 69.0
    EXPECT_EQ(piek_segment(0.005, 100), 0);
    EXPECT_EQ(piek_segment(0.015, 100), 1);
    // At the right end: 99.5 would be segment 100, which does not exist.
    EXPECT_EQ(piek_segment(1.0, 100), 99);
    EXPECT_EQ(piek_segment(1.0, 99), 98);
}

struct SchaalTest : ::testing::Test {
    void SetUp() override
    {
        SCHALEN = ingebouwde_schalen();
        ASSERT_FALSE(zet_schaal("TV broadcast"));
    }
};

TEST_F(SchaalTest, StrepenOpDeIngebouwdeSchaal)
{
    const int b = 1008;
    const auto s = strepen(b);
    ASSERT_EQ(s.size(), 23u);
    const double mineur[] = {-55, -45, -37.5, -32.5, -25, -17.5, -13.5, -10.5, -7.5, -4.5, -1.5};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(s[12 + i].db, mineur[i]);
        EXPECT_EQ(s[12 + i].lengte, 3);
    }
    EXPECT_EQ(s[0].lengte, 6);
    EXPECT_EQ(s[0].x, 5.0);      // -60 clamped one pixel inside the bars
    EXPECT_EQ(s[11].x, b - 5.0); // 0 likewise

    const QRgb rood = QColor("#ff6b5e").rgb(), grijs = QColor("#c9c9c9").rgb();
    auto kleur_bij = [&](double db) {
        for (const Streep& t : s) {
            if (t.db == db) return t.kleur;
        }
        return QRgb{};
    };
    for (double db : {-9.0, -6.0, -3.0, 0.0, -7.5, -4.5, -1.5})
        EXPECT_EQ(kleur_bij(db), rood) << db;
    for (double db : {-12.0, -10.5, -60.0})
        EXPECT_EQ(kleur_bij(db), grijs) << db;

    ASSERT_FALSE(zet_schaal("Radio"));
    for (const Streep& t : strepen(b))
        EXPECT_EQ(t.kleur, t.db == 0.0 ? rood : grijs) << t.db;
}

TEST_F(SchaalTest, OpschriftenEnEenheid)
{
    const int b = 1008;
    const auto o = opschriften(b);
    ASSERT_EQ(o.size(), 13u);
    EXPECT_EQ(o[0].tekst, "60");
    EXPECT_EQ(o[0].anker, Qt::AlignLeft);
    EXPECT_EQ(o[0].x, 6.0);
    EXPECT_EQ(o[11].tekst, "0");
    EXPECT_EQ(o[11].anker, Qt::AlignRight);
    EXPECT_EQ(o[11].x, b - 6.0);
    EXPECT_EQ(o[11].kleur, QColor("#ff6b5e").rgb());
    EXPECT_EQ(o[4].anker, Qt::AlignHCenter);
    EXPECT_EQ(o[4].kleur, QColor("#f0f0f0").rgb());
    EXPECT_EQ(o[12].tekst, "dB");
    EXPECT_EQ(o[12].anker, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(o[12].x, 4 + plaats(-25.0) * 1000);
    EXPECT_GT(o[12].x, o[4].x); // between "30"
    EXPECT_LT(o[12].x, o[5].x); // and "20"
}

struct BalkTest : ::testing::Test {
    void SetUp() override
    {
        SCHALEN = ingebouwde_schalen();
        m = std::make_unique<Meter>();
        m->show();
        QApplication::processEvents();
        m->gedeeld->demo = false;
    }
    void zet_niveau(double db)
    {
        for (auto& k : m->gedeeld->meting.kanalen)
            k.a = db2lin(db);
    }
    QColor pixel(int x, int y) { return m->canvas->grab().toImage().pixelColor(x, y); }
    std::unique_ptr<Meter> m;
};

TEST_F(BalkTest, SmalDoekTekentNietsVijftigGeeftTien)
{
    m->canvas->resize(49, 92);
    EXPECT_EQ(m->canvas->aantal_items(), 0);
    EXPECT_TRUE(m->segmenten[0].empty());
    const int aantal = m->aantal;
    m->tik(); // the colouring skips empty bars
    EXPECT_EQ(m->aantal, aantal);

    m->canvas->resize(50, 92);
    EXPECT_EQ(m->aantal, 10);
    EXPECT_EQ(m->segmenten[0].size(), 10u);
    EXPECT_EQ(m->segmenten[1].size(), 10u);

    m->canvas->resize(1008, 92);
    EXPECT_EQ(m->aantal, 250);
}

TEST_F(BalkTest, SegmentenOpHunPlaatsEnInHunKleur)
{
    const int b = m->canvas->width();
    ASSERT_GT(b, 500);
    EXPECT_EQ(m->canvas->height(), 92);
    const int n = (b - 8) / 4;
    EXPECT_EQ(m->aantal, n);
    EXPECT_EQ(m->canvas->item(m->segmenten[0][3]).vlak, QRect(16, 4, 2, 16));
    EXPECT_EQ(m->canvas->item(m->segmenten[1][3]).vlak, QRect(16, 72, 2, 16));

    zet_niveau(-20.0);
    m->tik();
    m->tik();
    const double p = plaats(-20.0);
    const int laatste = static_cast<int>(p * n - 0.5); // last segment whose centre is reached
    const int k = piek_segment(p, n);
    for (int y : {4, 19, 72, 87}) {
        EXPECT_EQ(pixel(4, y), AAN_AMBER) << y;
        EXPECT_EQ(pixel(5, y), AAN_AMBER) << y;
        EXPECT_EQ(pixel(6, y), ACHTER) << y; // the gap
        EXPECT_EQ(pixel(4 + 4 * k, y), PIEK) << y;
        EXPECT_EQ(pixel(4 + 4 * (laatste + 2), y), UIT_AMBER) << y;
        EXPECT_EQ(pixel(4 + 4 * (n - 1), y), UIT_ROOD) << y;
    }
    EXPECT_EQ(pixel(4, 3), ACHTER);
    EXPECT_EQ(pixel(4, 20), ACHTER);

    // The middle: ticks above and below the labels, the end ticks at 5 and b - 5.
    EXPECT_EQ(pixel(5, 30), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(5, 35), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(5, 36), ACHTER);
    EXPECT_EQ(pixel(5, 50), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(b - 5, 55), QColor("#ff6b5e"));
}

TEST_F(BalkTest, PiekOpDeOndergrensMarkeertNiets)
{
    zet_niveau(-60.0);
    ASSERT_EQ(lin2db(db2lin(-60.0)), DB_MIN);
    m->tik();
    for (QRgb k : m->kleuren[0])
        EXPECT_NE(k, PIEK.rgb());
}

TEST_F(BalkTest, PiekAanHetEindeMarkeertHetLaatsteSegment)
{
    m->canvas->resize(408, 92); // N = 100, even
    zet_niveau(3.0);
    m->tik();
    EXPECT_EQ(m->kleuren[0][99], AAN_ROOD.rgb());
    EXPECT_EQ(pixel(4 + 4 * 99, 10), AAN_ROOD);
}

TEST_F(BalkTest, AlleenVeranderdeSegmentenWordenOpnieuwGeschilderd)
{
    zet_niveau(-20.0);
    m->tik();
    QApplication::processEvents();
    // With a steady level the next cycle changes nothing on the canvas.
    struct Teller : QObject {
        int verven = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++verven;
            return false;
        }
    } teller;
    m->canvas->installEventFilter(&teller);
    m->tik();
    QApplication::processEvents();
    EXPECT_EQ(teller.verven, 0);
}

TEST_F(BalkTest, SchaalkeuzeBouwtDeBalkenOpnieuw)
{
    auto rode = [&] {
        int n = 0;
        for (QRgb k : m->kleuren[0])
            n += k == UIT_ROOD.rgb() || k == AAN_ROOD.rgb();
        return n;
    };
    EXPECT_GT(rode(), 0);
    m->piek = {-3.0, -3.0};
    m->k_schaal->setCurrentIndex(1);
    emit m->k_schaal->activated(1);
    EXPECT_EQ(m->schaal_naam, "Radio");
    EXPECT_EQ(rode(), 0);
    EXPECT_EQ(m->piek[0], -200.0);
    EXPECT_EQ(pixel(4 + 4 * (m->aantal - 1), 10), UIT_AMBER);

    // Choosing the active scale again runs every step again.
    m->tik();
    m->piek = {-3.0, -3.0};
    emit m->k_schaal->activated(1);
    EXPECT_EQ(m->piek[0], -200.0);
    for (QRgb k : m->kleuren[0])
        EXPECT_EQ(k, UIT_AMBER.rgb());

    m->k_schaal->setCurrentIndex(0);
    emit m->k_schaal->activated(0);
    EXPECT_GT(rode(), 0);
}

} // namespace
