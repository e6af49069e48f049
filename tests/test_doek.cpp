// The canvas: items cover exactly their pixels, a recolour repaints only its
// own item, and every resize is announced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>

#include "ui/doek.h"
#include "ui/lettertype.h"

namespace {

// Records the rectangle of every paint event of the canvas.
struct Verfteller : QObject {
    std::vector<QRect> vlakken;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) vlakken.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

TEST(Doek, ItemsBedekkenHunPixels)
{
    Doek d(40);
    EXPECT_EQ(d.sizeHint().height(), 40);
    d.resize(60, 40);
    const int r = d.rechthoek({4, 4}, {6, 20}, qRgb(255, 0, 0));
    d.lijn(10.4, 20, 24, qRgb(0, 255, 0));
    d.rechthoek({30.2, 4}, {30.6, 18}, qRgb(0, 0, 255)); // narrower than a pixel
    EXPECT_EQ(d.item(r).vlak, QRect(4, 4, 2, 16));

    const QImage beeld = d.grab().toImage();
    EXPECT_EQ(beeld.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(beeld.pixel(5, 19), qRgb(255, 0, 0));
    EXPECT_EQ(beeld.pixel(6, 4), qRgb(0, 0, 0));
    EXPECT_EQ(beeld.pixel(4, 20), qRgb(0, 0, 0));
    EXPECT_EQ(beeld.pixel(10, 20), qRgb(0, 255, 0));
    EXPECT_EQ(beeld.pixel(10, 23), qRgb(0, 255, 0));
    EXPECT_EQ(beeld.pixel(10, 24), qRgb(0, 0, 0));
    EXPECT_EQ(beeld.pixel(11, 21), qRgb(0, 0, 0));
    EXPECT_EQ(beeld.pixel(30, 10), qRgb(0, 0, 255));

    d.wis();
    EXPECT_EQ(d.aantal_items(), 0);
    EXPECT_EQ(d.grab().toImage().pixel(4, 4), qRgb(0, 0, 0));
}

TEST(Doek, TekstStaatAanZijnAnker)
{
    Doek d(40);
    const QFont f = segoe(9);
    const int links = d.tekst({6, 20}, Qt::AlignLeft, "60", f, qRgb(255, 255, 255));
    const int rechts = d.tekst({100, 20}, Qt::AlignRight, "0", f, qRgb(255, 255, 255));
    const int midden = d.tekst({50, 20}, Qt::AlignHCenter, "dB", f, qRgb(255, 255, 255));
    EXPECT_EQ(d.item(links).vlak.left(), 6);
    EXPECT_EQ(d.item(rechts).vlak.right() + 1, 100);
    EXPECT_NEAR(d.item(midden).vlak.center().x(), 50, 1);
    EXPECT_NEAR(d.item(midden).vlak.center().y(), 20, 1);
}

TEST(Doek, HerkleurenSchildertAlleenDatItem)
{
    Doek d(40);
    d.resize(200, 40);
    d.show();
    QApplication::processEvents();
    const int a = d.rechthoek({4, 4}, {6, 20}, qRgb(10, 10, 10));
    d.rechthoek({8, 4}, {10, 20}, qRgb(10, 10, 10));
    QApplication::processEvents();

    Verfteller teller;
    d.installEventFilter(&teller);
    d.kleur(a, qRgb(200, 0, 0));
    QApplication::processEvents();
    ASSERT_EQ(teller.vlakken.size(), 1u);
    EXPECT_EQ(teller.vlakken[0], QRect(4, 4, 2, 16));
    EXPECT_EQ(d.grab().toImage().pixel(4, 10), qRgb(200, 0, 0));

    // The same colour again, as the display cycle gives it every 20 ms: no repaint.
    teller.vlakken.clear();
    d.kleur(a, qRgb(200, 0, 0));
    QApplication::processEvents();
    EXPECT_TRUE(teller.vlakken.empty());
}

TEST(Doek, ElkeNieuweMaatWordtGemeld)
{
    Doek d(40);
    int meldingen = 0;
    QObject::connect(&d, &Doek::nieuwe_maat, [&] { ++meldingen; });
    d.show(); // the first size
    QApplication::processEvents();
    EXPECT_EQ(meldingen, 1);
    d.resize(300, 40);
    EXPECT_EQ(meldingen, 2);
}

} // namespace
