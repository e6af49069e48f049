// Correlation bar: marker rounding, block colours and the bar on its canvas.
#include <gtest/gtest.h>

#include <QApplication>

#include "meter.h"
#include "ui/doek.h"
#include "ui/korrelatiebalk.h"

namespace {

const QRgb UIT = UIT_AMBER.rgb();
const QRgb VUL_ROOD = QColor("#5c1410").rgb();
const QRgb VUL_AMBER = QColor("#6b3c06").rgb();

TEST(KorrMarker, HalvenNaarEven)
{
    for (auto [index, verwacht] : {std::pair{29.5, 30}, {30.5, 30}, {31.5, 32}, {0.0, 0}, {60.0, 60}, {30.0, 30}}) {
        const double korr = index / 30.0 - 1.0;
        ASSERT_EQ((korr + 1.0) / 2.0 * 60.0, index);
        EXPECT_EQ(korr_marker(korr, 61), verwacht) << index;
    }
}

// Every block of the bar for one correlation.
std::vector<QRgb> balk(double korr)
{
    std::vector<QRgb> b;
    const int m = korr_marker(korr, 61);
    for (int i = 0; i < 61; ++i)
        b.push_back(korr_blok_kleur(i, 61, m, korr));
    return b;
}

TEST(KorrKleur, TekenVanKorrBepaaltDeKleur)
{
    auto nul = balk(0.0); // amber marker on the centre, no fill
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(nul[i], i == 30 ? AAN_AMBER.rgb() : UIT) << i;

    auto bijna_nul = balk(-0.001); // red marker on the centre
    EXPECT_EQ(bijna_nul[30], AAN_ROOD.rgb());
    EXPECT_EQ(bijna_nul[29], UIT);

    auto plus = balk(1.0);
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(plus[i], i == 60 ? AAN_AMBER.rgb() : i >= 30 ? VUL_AMBER : UIT) << i;

    auto min = balk(-1.0);
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(min[i], i == 0 ? AAN_ROOD.rgb() : i <= 30 ? VUL_ROOD : UIT) << i;
}

struct KorrBalkTest : ::testing::Test {
    void SetUp() override
    {
        SCHALEN = ingebouwde_schalen();
        m = std::make_unique<Meter>();
        m->show();
        QApplication::processEvents();
    }
    QColor pixel(int x, int y) { return m->k_canvas->grab().toImage().pixelColor(x, y); }
    std::unique_ptr<Meter> m;
};

TEST_F(KorrBalkTest, BlokkenStrepenEnCijfers)
{
    const int b = m->k_canvas->width();
    ASSERT_EQ(m->korr_blok.size(), 61u);
    const double s = (b - 8) / 61.0;
    const QRect eerste = m->k_canvas->item(m->korr_blok[0]).vlak;
    EXPECT_EQ(eerste.left(), 4);
    EXPECT_EQ(eerste.top(), 4);
    EXPECT_EQ(eerste.bottom() + 1, 18);
    EXPECT_EQ(m->k_canvas->item(m->korr_blok[60]).vlak.left(), static_cast<int>(std::floor(4 + 60 * s + 0.5)));

    // The start value 1.0: the amber marker on block 60, dim fill from 30.
    m->tik();
    auto midden = [&](int i) { return m->k_canvas->item(m->korr_blok[i]).vlak.center(); };
    EXPECT_EQ(pixel(midden(60).x(), 10), AAN_AMBER);
    EXPECT_EQ(pixel(midden(30).x(), 10), QColor(VUL_AMBER));
    EXPECT_EQ(pixel(midden(29).x(), 10), UIT_AMBER);

    // Ticks at 10, the centre and b - 10; labels below them.
    EXPECT_EQ(pixel(10, 20), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(b - 10, 23), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(b - 10, 24), ACHTER);
    QStringList teksten;
    for (int i = 0; i < m->k_canvas->aantal_items(); ++i) {
        if (m->k_canvas->item(i).soort == Doek::Soort::tekst) teksten << m->k_canvas->item(i).tekst;
    }
    EXPECT_EQ(teksten, (QStringList{"-1", "0", "+1"}));

    m->gedeeld->meting.korr = -0.5;
    m->tik();
    EXPECT_EQ(pixel(midden(15).x(), 10), AAN_ROOD);
    EXPECT_EQ(pixel(midden(20).x(), 10), QColor(VUL_ROOD));
    EXPECT_EQ(pixel(midden(45).x(), 10), UIT_AMBER);
}

TEST_F(KorrBalkTest, SmalleDoeken)
{
    m->k_canvas->resize(49, 34);
    EXPECT_TRUE(m->korr_blok.empty());
    EXPECT_EQ(m->k_canvas->aantal_items(), 0);
    m->tik();

    m->k_canvas->resize(50, 34);
    ASSERT_EQ(m->korr_blok.size(), 61u);
    for (int blok : m->korr_blok)
        EXPECT_GE(m->k_canvas->item(blok).vlak.width(), 1);

    // A resize leaves every block unlit until the next cycle.
    m->k_canvas->resize(600, 34);
    for (QRgb k : m->korr_kleur)
        EXPECT_EQ(k, UIT);
    m->tik();
    EXPECT_EQ(m->korr_kleur[60], AAN_AMBER.rgb());
}

} // namespace
