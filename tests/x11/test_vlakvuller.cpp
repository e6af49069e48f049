// The window's canvases on a real X server (Xvfb), where the server fills a
// recoloured segment itself: the window must show, pixel for pixel, what the
// canvases paint, while the level moves and after the server asks for a
// repaint of what it lost; and another client, as a screenshot tool, must see
// each cycle's picture, also when nothing but the fills changed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <xcb/xcb.h>

#include "steun/andere_klant.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "steun/wacht.h"
#include "ui/doek.h"

namespace {

// The canvas as the X server holds it.
QImage op_de_server(QWidget* w)
{
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The canvas as it paints itself.
QImage geschilderd(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Counts the exposes that reach the windows it watches.
struct Exposes : QObject {
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Expose) ++aantal;
        return false;
    }
    qsizetype aantal = 0;
};

struct X11Vlakvuller : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test runs under xvfb-run";
        m.show();
        ASSERT_TRUE(wacht_tot([&] { return m.windowHandle() && m.windowHandle()->isExposed(); }, 5.0));
        doeken = m.findChildren<Doek*>();
        ASSERT_FALSE(doeken.empty());
        // The first frame is painted by the toolkit.
        ASSERT_TRUE(wacht_tot([&] { return toont_wat_ze_schilderen(); }, 5.0));
    }

    void cyclus(double links, double korr) { ::cyclus(m, klok, links, korr); }

    bool toont_wat_ze_schilderen()
    {
        for (Doek* d : doeken)
            if (op_de_server(d) != geschilderd(d)) return false;
        return true;
    }

    EigenMappen mappen;
    Testklok klok;
    Meter m{Schalen(), testkeuzes(klok)};
    QList<Doek*> doeken;
};

TEST_F(X11Vlakvuller, DeServerToontWatDeDoekenSchilderen)
{
    for (Doek* d : doeken)
        EXPECT_TRUE(d->vult_direct()) << d->objectName().toStdString();
    // Rising, a held peak, falling, and the correlation swinging across.
    const struct {
        double db, korr;
    } stappen[] = {{-50.0, 1.0}, {-20.0, 0.5}, {-3.0, -0.2}, {-1.0, -1.0}, {-30.0, 0.0}, {-60.0, 0.8}};
    for (const auto& s : stappen) {
        cyclus(s.db, s.korr);
        for (Doek* d : doeken)
            EXPECT_EQ(op_de_server(d), geschilderd(d)) << d->objectName().toStdString() << " at " << s.db << " dB";
    }
    // And each canvas's window stands where the canvas is: the whole window
    // on the server is the window as it paints itself.
    EXPECT_EQ(op_de_server(&m), geschilderd(&m));
}

// A steady level on both channels while only the correlation moves: no
// readout changes, nothing but the correlation bar's fills, and the window
// must still not stand still for another client. Each cycle is followed by the event loop going to sleep, as it
// does in the program between cycles.
TEST_F(X11Vlakvuller, EenAndereKlantZietElkeCyclus)
{
    AndereKlant klant;
    ASSERT_TRUE(klant.verbonden());
    const auto ziet_elk_doek = [&] {
        for (Doek* d : doeken)
            if (klant.beeld(static_cast<xcb_window_t>(d->winId())) != geschilderd(d)) return false;
        return true;
    };
    cyclus(-20.0, 0.0);
    ASSERT_TRUE(wacht_tot(ziet_elk_doek, 10.0)) << "the steady level";
    for (const double korr : {1.0, -1.0, 0.13, 1.0}) {
        cyclus(-20.0, korr);
        EXPECT_TRUE(wacht_tot(ziet_elk_doek, 10.0)) << "correlation " << korr;
    }
}

TEST_F(X11Vlakvuller, NaEenExposeStaatHetBeeldWeerGoed)
{
    cyclus(-40.0, 1.0);
    cyclus(-6.0, -0.5);
    // The server forgets nothing here, but asks for every canvas anew, as it
    // does after a window covered it: the toolkit's own copy of the canvas
    // predates the fills.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    Exposes exposes;
    for (Doek* d : doeken) {
        d->windowHandle()->installEventFilter(&exposes);
        xcb_clear_area(x11->connection(), 1, static_cast<xcb_window_t>(d->winId()), 0, 0, 0, 0);
    }
    xcb_flush(x11->connection());
    ASSERT_TRUE(wacht_tot([&] { return exposes.aantal >= doeken.size(); }, 5.0));
    // The repaint that an expose asks for comes on the next pass of the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(toont_wat_ze_schilderen());
}

} // namespace
