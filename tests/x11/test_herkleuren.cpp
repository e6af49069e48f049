// The canvases at a fractional scale of the screen (run under Qt's scale
// factor on a real X server, Xvfb): after a series of recolours, the window
// that another client reads must be, pixel for pixel, the window after a
// fresh full paint of every canvas. A recolour that repaints fewer device
// pixels than the item covers leaves slivers of the old colour behind.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <array>
#include <optional>
#include <xcb/xcb.h>

#include "scales/schalen.h"
#include "steun/andere_klant.h"
#include "steun/wacht.h"
#include "ui/korrelatiebalk.h"
#include "ui/luidheidsbalk.h"
#include "ui/niveaubalken.h"

namespace {

xcb_connection_t* eigen_verbinding()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Waits until the server has handled everything the window's connection
// sent so far: a request with a reply comes back after all before it.
void tot_de_server_bij_is()
{
    xcb_connection_t* c = eigen_verbinding();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The device pixels in which two pictures differ, and the first of them.
struct Verschil {
    int aantal = 0;
    QPoint eerste;
};

Verschil verschil(const QImage& a, const QImage& b)
{
    Verschil v;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (v.aantal++ == 0) v.eerste = {x, y};
        }
    }
    return v;
}

// The three canvases that only recolour, each at an odd place in the window,
// where widget pixels straddle device pixels at every fractional scale.
struct Herkleuren : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test runs under xvfb-run";
        ASSERT_NE(venster.devicePixelRatioF(), 1.0) << "this test runs under a QT_SCALE_FACTOR";
        // At 175 % still within the server's 1600 pixels, where another client can read it.
        venster.resize(803, 197);
        balken.setGeometry(11, 7, 777, 92);
        korrelatie.setGeometry(13, 101, 763, 34);
        luid.setGeometry(9, 141, 785, 34);
        venster.show();
        ASSERT_TRUE(wacht_tot([&] { return venster.windowHandle() && venster.windowHandle()->isExposed(); }, 5.0));
        draai(0.2);
        ASSERT_TRUE(klant.verbonden());
    }

    void stap(double db, double korr, std::optional<double> lufs)
    {
        balken.laat_zien({db, db - 6.0}, {db + 3.0, db - 3.0});
        korrelatie.laat_zien(korr);
        luid.laat_zien(lufs);
        QCoreApplication::processEvents();
    }

    // The window as the server shows it once the last paint reached it.
    QImage op_het_scherm()
    {
        QCoreApplication::processEvents();
        tot_de_server_bij_is();
        return klant.beeld(static_cast<xcb_window_t>(venster.winId()));
    }

    QWidget venster;
    Niveaubalken balken{std::get<Schaal>(Schalen().activeer("TV broadcast")), &venster};
    Korrelatiebalk korrelatie{&venster};
    Luidheidsbalk luid{&venster};
    AndereKlant klant;
};

TEST_F(Herkleuren, NaHerkleurenStaatErWatEenVolleVerfbeurtGeeft)
{
    // Rising, falling back, the correlation swinging across, the loudness
    // going up and then gone ("-"): every segment lit and unlit in turn.
    struct Stap {
        double db, korr;
        std::optional<double> lufs;
    };
    const Stap reeks[] = {{-60.0, 1.0, -40.0},        {-30.0, 0.6, -30.0},        {-10.0, 0.1, -20.0},
                          {-2.0, -0.4, -8.0},         {-1.0, -1.0, -6.0},         {-20.0, -0.7, -16.0},
                          {-45.0, 0.3, std::nullopt}, {-70.0, 0.95, std::nullopt}};
    for (std::size_t n = 1; n <= std::size(reeks); ++n) {
        stap(reeks[n - 1].db, reeks[n - 1].korr, reeks[n - 1].lufs);
        const QImage na_herkleuren = op_het_scherm();
        ASSERT_FALSE(na_herkleuren.isNull());
        for (QWidget* w : std::array<QWidget*, 3>{&balken, &korrelatie, &luid})
            w->repaint();
        const QImage vers = op_het_scherm();
        ASSERT_EQ(na_herkleuren.size(), vers.size());
        const Verschil v = verschil(na_herkleuren, vers);
        EXPECT_EQ(v.aantal, 0) << "after step " << n << " at a scale of " << venster.devicePixelRatioF()
                               << ", first at device pixel " << v.eerste.x() << "," << v.eerste.y();
    }
}

} // namespace
