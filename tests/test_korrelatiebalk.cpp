// Correlation bar: marker rounding, block colours and the bar on its canvas.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/doek.h"
#include "ui/korrelatiebalk.h"
#include "ui/thema.h"

namespace {

using thema::AAN_AMBER;
using thema::AAN_ROOD;
using thema::ACHTER;
using thema::UIT_AMBER;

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

// The correlation canvas on its own, fed as the display cycle does.
struct KorrBalkTest : ::testing::Test {
    void SetUp() override
    {
        balk.resize(1000, 34);
        balk.show();
        QApplication::processEvents();
    }
    QColor pixel(int x, int y) { return balk.grab().toImage().pixelColor(x, y); }
    Korrelatiebalk balk;
};

TEST_F(KorrBalkTest, BlokkenStrepenEnCijfers)
{
    const int b = balk.width();
    ASSERT_EQ(balk.aantal_blokken(), 61);
    const double s = (b - 8) / 61.0;
    const QRect eerste = balk.item(balk.blok(0)).vlak;
    EXPECT_EQ(eerste.left(), 4);
    EXPECT_EQ(eerste.top(), 4);
    EXPECT_EQ(eerste.bottom() + 1, 18);
    EXPECT_EQ(balk.item(balk.blok(60)).vlak.left(), static_cast<int>(std::floor(4 + 60 * s + 0.5)));

    // The start value 1.0: the amber marker on block 60, dim fill from 30.
    balk.laat_zien(1.0);
    auto midden = [&](int i) { return balk.item(balk.blok(i)).vlak.center(); };
    EXPECT_EQ(pixel(midden(60).x(), 10), AAN_AMBER);
    EXPECT_EQ(pixel(midden(30).x(), 10), QColor(VUL_AMBER));
    EXPECT_EQ(pixel(midden(29).x(), 10), UIT_AMBER);

    // Ticks at 10, the centre and b - 10; labels below them.
    EXPECT_EQ(pixel(10, 20), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(b - 10, 23), QColor("#c9c9c9"));
    EXPECT_EQ(pixel(b - 10, 24), ACHTER);
    QStringList teksten;
    for (int i = 0; i < balk.aantal_items(); ++i) {
        if (balk.item(i).soort == Doek::Soort::tekst) teksten << balk.item(i).tekst;
    }
    EXPECT_EQ(teksten, (QStringList{"-1", "0", "+1"}));

    balk.laat_zien(-0.5);
    EXPECT_EQ(pixel(midden(15).x(), 10), AAN_ROOD);
    EXPECT_EQ(pixel(midden(20).x(), 10), QColor(VUL_ROOD));
    EXPECT_EQ(pixel(midden(45).x(), 10), UIT_AMBER);
}

TEST_F(KorrBalkTest, SmalleDoeken)
{
    balk.resize(49, 34);
    EXPECT_EQ(balk.aantal_blokken(), 0);
    EXPECT_EQ(balk.aantal_items(), 0);
    balk.laat_zien(0.5);

    balk.resize(50, 34);
    ASSERT_EQ(balk.aantal_blokken(), 61);
    for (int i = 0; i < 61; ++i)
        EXPECT_GE(balk.item(balk.blok(i)).vlak.width(), 1);

    // A resize leaves every block unlit until the next cycle.
    balk.resize(600, 34);
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(balk.kleur_van(i), UIT);
    balk.laat_zien(1.0);
    EXPECT_EQ(balk.kleur_van(60), AAN_AMBER.rgb());
}

// The blocks change only with the marker's block or the sign; after every
// step each block shows what a full recolouring gives it, a new layout included.
TEST_F(KorrBalkTest, NaElkeStapDeKleurVanEenVolleBerekening)
{
    const double waarden[] = {0.5, 0.5, 0.51, -0.5, -0.001, 0.0, 1.0, 1.0, -1.0, 0.2};
    for (std::size_t s = 0; s < std::size(waarden); ++s) {
        if (s == 7) balk.resize(700, 34);
        balk.laat_zien(waarden[s]);
        const int n = balk.aantal_blokken();
        const int m = korr_marker(waarden[s], n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(balk.kleur_van(i), korr_blok_kleur(i, n, m, waarden[s])) << "step " << s << " block " << i;
    }
}

} // namespace
