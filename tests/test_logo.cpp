// The logo: which file is chosen, and how it is cropped and scaled.
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "steun/eigen_mappen.h"
#include "steun/platform.h"
#include "ui/logo.h"

namespace {

constexpr int H = 62;

QImage vlak(int w, int h, QColor kleur)
{
    QImage beeld(w, h, QImage::Format_ARGB32);
    beeld.fill(kleur);
    return beeld;
}

class Logo : public ::testing::Test, public EigenMappen {
protected:
    void SetUp() override { ASSERT_TRUE(programma.isValid() && bron.isValid()); }

    QString maak(const QTemporaryDir& map, const QString& naam, int seconden, QImage beeld = vlak(40, 20, Qt::red))
    {
        const QString pad = map.filePath(naam);
        EXPECT_TRUE(beeld.save(pad, "PNG"));
        zet_tijd(pad.toStdString(), seconden);
        return pad;
    }
};

} // namespace

TEST_F(Logo, NewestCandidateOfTheProgramFolder)
{
    EXPECT_EQ(zoek_logo(), std::nullopt);
    maak(programma, "foto.png", 50);
    std::ofstream(programma.filePath("logo.jpg").toStdString()) << "x";
    EXPECT_EQ(zoek_logo(), std::nullopt) << "no candidate";

    maak(programma, "bedrijfslogo.png", 10);
    const QString nieuw = maak(programma, "Ons-LOGO.PNG", 20);
    EXPECT_EQ(zoek_logo(), nieuw);
}

TEST_F(Logo, ProgramFolderWinsWhateverTheTimes)
{
    const QString in_bron = maak(bron, "logo.png", 100);
    EXPECT_EQ(QFileInfo(*zoek_logo()).canonicalFilePath(), QFileInfo(in_bron).canonicalFilePath());
    const QString in_programma = maak(programma, "logo.png", 1);
    EXPECT_EQ(zoek_logo(), in_programma);
}

TEST_F(Logo, UnreadableNewestGivesNoLogo)
{
    maak(programma, "oud-logo.png", 1);
    const QString kapot = programma.filePath("nieuw-logo.png");
    std::ofstream(kapot.toStdString()) << "geen png";
    zet_tijd(kapot.toStdString(), 2);
    ASSERT_EQ(zoek_logo(), kapot);
    EXPECT_THROW(laad_logo(kapot, H), std::runtime_error);

    const QString map = programma.filePath("map-logo.png");
    std::filesystem::create_directory(map.toStdString());
    zet_tijd(map.toStdString(), 3);
    ASSERT_EQ(zoek_logo(), map);
    EXPECT_THROW(laad_logo(map, H), std::runtime_error);
}

TEST_F(Logo, ScaledToTheTargetHeight)
{
    struct Geval {
        QSize bron, doel;
    };
    const Geval gevallen[] = {
        {{400, 100}, {248, 62}}, {{30, 20}, {93, 62}}, // scaled up
        {{1, 1000}, {1, 62}},                          // never narrower than 1
        {{5, 124}, {2, 62}},                           // 2.5 goes to the even 2
        {{7, 124}, {4, 62}},                           // 3.5 goes to the even 4
    };
    for (const auto& g : gevallen) {
        const QString pad = maak(programma, "logo.png", 1, vlak(g.bron.width(), g.bron.height(), QColor("#3366cc")));
        const QImage beeld = laad_logo(pad, H);
        EXPECT_EQ(beeld.size(), g.doel) << g.bron.width() << "x" << g.bron.height();
        // A plain colour stays exactly that colour: the weights add up to one.
        for (int y = 0; y < beeld.height(); ++y) {
            for (int x = 0; x < beeld.width(); ++x)
                ASSERT_EQ(beeld.pixel(x, y), QColor("#3366cc").rgba());
        }
    }
}

TEST_F(Logo, TransparentMarginsAreCropped)
{
    QImage beeld = vlak(100, 200, Qt::transparent);
    for (int y = 40; y < 40 + 124; ++y) {
        for (int x = 20; x < 20 + 30; ++x)
            beeld.setPixelColor(x, y, Qt::white);
    }
    const QImage logo = laad_logo(maak(programma, "logo.png", 1, beeld), H);
    ASSERT_EQ(logo.size(), QSize(15, 62));
    for (int y : {0, 61})
        EXPECT_EQ(qAlpha(logo.pixel(7, y)), 255) << y;
}

TEST_F(Logo, FullyTransparentImageIsNotCropped)
{
    const QImage logo = laad_logo(maak(programma, "logo.png", 1, vlak(40, 80, Qt::transparent)), H);
    ASSERT_EQ(logo.size(), QSize(31, 62));
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x)
            ASSERT_EQ(qAlpha(logo.pixel(x, y)), 0);
    }
}

TEST_F(Logo, TransparentPixelsLendNoColour)
{
    // Left half opaque red, right half transparent with a green that must
    // never show: resampling straight colours would bleed it into the edge.
    QImage beeld = vlak(200, 124, QColor(0, 255, 0, 0));
    for (int y = 0; y < 124; ++y) {
        for (int x = 0; x < 100; ++x)
            beeld.setPixelColor(x, y, Qt::red);
    }
    beeld.setPixelColor(199, 0, QColor(0, 255, 0, 1)); // keeps the crop at full size
    const QImage logo = laad_logo(maak(programma, "logo.png", 1, beeld), H);
    ASSERT_EQ(logo.size(), QSize(100, 62));
    for (int x = 0; x < logo.width(); ++x) {
        const QColor c = logo.pixelColor(x, 30);
        if (c.alpha() > 16 && x < 60) {
            EXPECT_LE(c.green(), 8) << x;
        }
    }
}

TEST_F(Logo, PlainLoaderKeepsEveryKthPixel)
{
    struct Geval {
        int hoogte, verwacht;
    };
    const Geval gevallen[] = {{20, 20}, {100, 100}, {124, 62}, {200, 67}};
    for (const auto& g : gevallen) {
        QImage beeld(50, g.hoogte, QImage::Format_ARGB32);
        for (int y = 0; y < g.hoogte; ++y) {
            for (int x = 0; x < 50; ++x)
                beeld.setPixel(x, y, qRgba(x * 5, y % 256, 7, 255));
        }
        const QImage logo = laad_logo_eenvoudig(maak(programma, "logo.png", 1, beeld), H);
        const int k = std::max(1, g.hoogte / H);
        ASSERT_EQ(logo.size(), QSize((50 + k - 1) / k, g.verwacht)) << g.hoogte;
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x)
                ASSERT_EQ(logo.pixel(x, y), beeld.pixel(x * k, y * k));
        }
    }
    EXPECT_THROW(laad_logo_eenvoudig(programma.filePath("geen.png"), H), std::runtime_error);
}
