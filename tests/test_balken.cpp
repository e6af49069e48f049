// Level bars: segment colours, the peak-hold segment, the scale marks and the
// bars as drawn on the level canvas.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <cmath>
#include <vector>

#include "app/meetkern.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "ui/balken.h"
#include "ui/niveaubalken.h"
#include "ui/thema.h"

namespace {

using namespace thema;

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
    const Schaal tv = ingebouwde("TV broadcast");
};

TEST_F(SchaalTest, StrepenOpDeIngebouwdeSchaal)
{
    const int b = 1008;
    const auto s = strepen(tv, b);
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

    for (const Streep& t : strepen(ingebouwde("Radio"), b))
        EXPECT_EQ(t.kleur, t.db == 0.0 ? rood : grijs) << t.db;
}

TEST_F(SchaalTest, OpschriftenEnEenheid)
{
    const int b = 1008;
    const auto o = opschriften(tv, b);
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
    EXPECT_DOUBLE_EQ(o[12].x, 4 + tv.plaats(-25.0) * 1000);
    EXPECT_GT(o[12].x, o[4].x); // between "30"
    EXPECT_LT(o[12].x, o[5].x); // and "20"
}

// The level canvas on its own, fed levels and peaks as the display cycle does.
struct BalkTest : ::testing::Test {
    void SetUp() override
    {
        balken.resize(1008, 92);
        balken.show();
        QApplication::processEvents();
    }
    void laat_zien(double db, double piek) { balken.laat_zien({db, db}, {piek, piek}); }
    QColor pixel(int x, int y) { return balken.grab().toImage().pixelColor(x, y); }
    const Schaal tv = ingebouwde("TV broadcast");
    Niveaubalken balken{tv};
};

TEST_F(BalkTest, SmalDoekTekentNietsVijftigGeeftTien)
{
    balken.resize(49, 92);
    EXPECT_EQ(balken.aantal_items(), 0);
    laat_zien(-20.0, -20.0); // the colouring skips bars that are not laid out

    balken.resize(50, 92);
    EXPECT_EQ(balken.aantal(), 10);
    EXPECT_EQ(balken.item(balken.segment(1, 9)).vlak, QRect(40, 72, 2, 16));
    balken.resize(1008, 92);
    EXPECT_EQ(balken.aantal(), 250);
}

TEST_F(BalkTest, SegmentenOpHunPlaatsEnInHunKleur)
{
    const int b = balken.width();
    EXPECT_EQ(balken.height(), 92);
    const int n = (b - 8) / 4;
    EXPECT_EQ(balken.aantal(), n);
    EXPECT_EQ(balken.item(balken.segment(0, 3)).vlak, QRect(16, 4, 2, 16));
    EXPECT_EQ(balken.item(balken.segment(1, 3)).vlak, QRect(16, 72, 2, 16));

    laat_zien(-20.0, -20.0);
    const double p = tv.plaats(-20.0);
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
    ASSERT_EQ(lin2db(db2lin(-60.0)), tv.db_min);
    laat_zien(-60.0, -60.0);
    for (int i = 0; i < balken.aantal(); ++i)
        EXPECT_NE(balken.kleur_van(0, i), PIEK.rgb());
}

TEST_F(BalkTest, PiekAanHetEindeMarkeertHetLaatsteSegment)
{
    balken.resize(408, 92); // N = 100, even
    laat_zien(3.0, 3.0);
    EXPECT_EQ(balken.kleur_van(0, 99), AAN_ROOD.rgb());
    EXPECT_EQ(pixel(4 + 4 * 99, 10), AAN_ROOD);
}

TEST_F(BalkTest, AlleenVeranderdeSegmentenWordenOpnieuwGeschilderd)
{
    laat_zien(-20.0, -20.0);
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
    balken.installEventFilter(&teller);
    laat_zien(-20.0, -20.0);
    QApplication::processEvents();
    EXPECT_EQ(teller.verven, 0);
}

// The lit count agrees with segment_kleur's own test, at and around the
// segments' centres, at the ends and past them, and for a level that is no number.
TEST(SegmentenAan, AlsSegmentKleur)
{
    for (const int n : {1, 10, 99, 250}) {
        std::vector<double> posities{-1.0, 0.0, 1.0, 2.0, std::nan(""), -HUGE_VAL, HUGE_VAL};
        for (int i = 0; i < n; ++i)
            for (const double d : {-1e-12, 0.0, 1e-12, 0.3 / n})
                posities.push_back(segment_midden(i, n) + d);
        for (const double p : posities) {
            int verwacht = 0;
            while (verwacht < n && segment_kleur(verwacht, n, p, -1, 2.0) == LIT)
                ++verwacht;
            EXPECT_EQ(segmenten_aan(p, n), verwacht) << "n " << n << " p " << p;
        }
    }
}

// Only the segments between the old and the new state are recoloured: after
// every step of a run of levels and peaks, up and down, each segment still
// shows what a full recolouring would give it, a new layout included.
TEST_F(BalkTest, NaElkeStapDeKleurVanEenVolleBerekening)
{
    struct Stap {
        double db, piek;
    };
    const Stap stappen[] = {{-20, -20},  {-20, -20}, {-30, -20},   {-10, -10}, {-3, -1},   {-40, -1},
                            {-60, -200}, {-5, -200}, {-5, -4},     {-59, -59}, {0.0, 0.0}, {-200, -200},
                            {-25, -12},  {-25, -14}, {-24.9, -14}, {-12, -12}};
    const int n = balken.aantal();
    for (std::size_t s = 0; s < std::size(stappen); ++s) {
        if (s == 8) balken.resize(808, 92); // a new layout between two steps
        const Stap& st = stappen[s];
        // The upper bar takes the step, the lower one the step's mirror.
        balken.laat_zien({st.db, -65.0 - st.db}, {st.piek, -65.0 - st.db});
        const int m = balken.aantal();
        for (int r = 0; r < 2; ++r) {
            const double db = r == 0 ? st.db : -65.0 - st.db;
            const double piek = r == 0 ? st.piek : db;
            const int k = piek > tv.db_min ? piek_segment(tv.plaats(piek), m) : -1;
            for (int i = 0; i < m; ++i)
                ASSERT_EQ(balken.kleur_van(r, i), segment_kleur(i, m, tv.plaats(db), k, tv.rood_plaats))
                    << "step " << s << " bar " << r << " segment " << i;
        }
    }
    EXPECT_NE(balken.aantal(), n);
}

// While the demo picture moves the bars, each says so in its middle: the word
// stands where no segment is, and the segments around it go on showing the
// level. Without it every segment is back.
TEST_F(BalkTest, ProefbeeldStaatOpDeBalken)
{
    const auto woorden = [&] {
        int n = 0;
        for (int i = 0; i < balken.aantal_items(); ++i)
            n += balken.item(i).soort == Doek::Soort::tekst && balken.item(i).tekst == Niveaubalken::PROEFBEELD_TEKST;
        return n;
    };
    const auto gaten = [&](int r) {
        int n = 0;
        for (int i = 0; i < balken.aantal(); ++i)
            n += balken.segment(r, i) < 0;
        return n;
    };
    balken.zet_proefbeeld(true);
    laat_zien(0.0, 0.0);
    EXPECT_EQ(woorden(), 2);
    const int midden = balken.aantal() / 2;
    for (int r = 0; r < 2; ++r) {
        EXPECT_GT(gaten(r), 10) << r;
        EXPECT_LT(balken.segment(r, midden), 0) << r;
        EXPECT_EQ(balken.kleur_van(r, 0), LIT) << r;
        EXPECT_EQ(balken.kleur_van(r, balken.aantal() - 1), ROOD) << r;
    }
    // The gap's middle row of pixels holds the word's text, not a segment.
    const QImage beeld = balken.grab().toImage();
    for (const int y : {5, 73}) {
        for (int x = balken.width() / 2 - 30; x < balken.width() / 2 + 30; ++x) {
            const QColor c = beeld.pixelColor(x, y);
            EXPECT_NE(c, AAN_AMBER) << x << "," << y;
            EXPECT_NE(c, AAN_ROOD) << x << "," << y;
        }
    }

    balken.zet_proefbeeld(false);
    laat_zien(0.0, 0.0);
    EXPECT_EQ(woorden(), 0);
    EXPECT_EQ(gaten(0) + gaten(1), 0);
    EXPECT_EQ(balken.kleur_van(0, midden), LIT);
}

// The window marks the bars while its demo picture runs, and not while the
// needles show anything else.
TEST(Proefbeeld, DeVensterBalkenZeggenHet)
{
    EigenMappen mappen;
    Testklok klok;
    Startkeuzes keuzes = testkeuzes(klok);
    keuzes.proefbeeld = true;
    Meter m(Schalen(), keuzes);
    m.show();
    QApplication::processEvents();
    auto* balken = kind<Niveaubalken>(&m, "niveaubalken");
    m.tik();
    EXPECT_EQ(m.kern().beeld().bron() == Bron::demo, balken->proefbeeld());
    ASSERT_TRUE(balken->proefbeeld()) << "no audio: the demo picture runs";

    Meter stil(Schalen(), testkeuzes(klok));
    stil.show();
    QApplication::processEvents();
    stil.tik();
    EXPECT_FALSE(kind<Niveaubalken>(&stil, "niveaubalken")->proefbeeld());
}

// A scale chosen in the window lays the bars out anew and restarts the held peaks.
TEST(Schaalkeuze, BouwtDeBalkenOpnieuwEnWistDePieken)
{
    EigenMappen mappen;
    Testklok klok;
    Meter m(Schalen(), testkeuzes(klok));
    m.show();
    QApplication::processEvents();
    auto* balken = kind<Niveaubalken>(&m, "niveaubalken");
    auto* lijst = kind<QComboBox>(&m, "schaal");
    auto rode = [&] {
        int n = 0;
        for (int i = 0; i < balken->aantal(); ++i)
            n += balken->kleur_van(0, i) == UIT_ROOD.rgb() || balken->kleur_van(0, i) == AAN_ROOD.rgb();
        return n;
    };
    auto stel_in = [&](double db) {
        for (auto& k : naalden(m).kanalen)
            k.a = db2lin(db);
    };
    EXPECT_GT(rode(), 0);
    stel_in(-3.0);
    m.tik();
    stel_in(-30.0);
    lijst->setCurrentIndex(1);
    emit lijst->activated(1);
    EXPECT_EQ(m.schaal_naam(), "Radio");
    EXPECT_EQ(rode(), 0);
    EXPECT_EQ(m.stand().piek()[0], -200.0);
    m.tik();
    EXPECT_NEAR(m.stand().piek()[0], -30.0, 1e-9); // the held -3 dB is gone

    // Choosing the active scale again runs every step again.
    stel_in(-3.0);
    m.tik();
    emit lijst->activated(1);
    EXPECT_EQ(m.stand().piek()[0], -200.0);

    lijst->setCurrentIndex(0);
    emit lijst->activated(0);
    EXPECT_GT(rode(), 0);
}

} // namespace
