// The window's canvases and readouts on a real Wayland compositor (a headless
// Weston that composites on the CPU), where each has a surface of its own:
// the screen must show, pixel for pixel, what the window paints, while the
// level, the held peak, the readouts and the correlation move.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "steun/wacht.h"
#include "ui/doek.h"
#include "ui/uitlezing.h"

namespace {

// The compositor's whole screen (weston-screenshooter), or a null image.
QImage scherm()
{
    QTemporaryDir map;
    QProcess p;
    p.setWorkingDirectory(map.path());
    p.start("weston-screenshooter", {});
    if (!p.waitForFinished(10'000) || p.exitCode() != 0) return {};
    const QStringList png = QDir(map.path()).entryList({"*.png"});
    if (png.isEmpty()) return {};
    return QImage(map.filePath(png.first())).convertToFormat(QImage::Format_RGB32);
}

// The widget as the window paints it. The toolkit does not paint a widget
// while a sheet of its own shows it, so for the grab each such widget paints
// as it does without one. Only the flag is cleared, not through
// setUpdatesEnabled, whose repaint would put the widget into the window's own
// surface and so hide a sheet that is missing.
QImage geschilderd(QWidget* w)
{
    QList<QWidget*> uit = w->findChildren<QWidget*>();
    uit.append(w);
    uit.removeIf([](QWidget* k) { return k->updatesEnabled(); });
    for (QWidget* k : uit)
        k->setAttribute(Qt::WA_UpdatesDisabled, false);
    const QImage beeld = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QWidget* k : uit)
        k->setAttribute(Qt::WA_UpdatesDisabled, true);
    return beeld;
}

// Where the image naald stands in hooi (both RGB32), found by its top-left
// corner of 32 by 32 pixels; the rest may stand beyond hooi's edge.
std::optional<QPoint> zoek(const QImage& hooi, const QImage& naald)
{
    constexpr int HOEK = 32;
    const auto rij = [](const QImage& b, int x, int y) {
        return reinterpret_cast<const QRgb*>(b.constScanLine(y)) + x;
    };
    for (int y = 0; y + HOEK <= hooi.height(); ++y) {
        for (int x = 0; x + HOEK <= hooi.width(); ++x) {
            bool gelijk = true;
            for (int r = 0; r < HOEK && gelijk; ++r)
                gelijk = std::equal(rij(naald, 0, r), rij(naald, HOEK, r), rij(hooi, x, y + r));
            if (gelijk) return QPoint(x, y);
        }
    }
    return std::nullopt;
}

struct WaylandVel : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "this test runs under a headless Weston";
        m.show();
        ASSERT_TRUE(wacht_tot([&] { return m.windowHandle() && m.windowHandle()->isExposed(); }, 5.0));
        doeken = m.findChildren<Doek*>();
        uitlezingen = m.findChildren<Uitlezing*>();
        ASSERT_FALSE(doeken.empty());
        ASSERT_EQ(uitlezingen.size(), 2);
    }

    void cyclus(double links, double korr) { ::cyclus(m, klok, links, korr); }

    // Whether the screen shows the whole window, and each widget with a
    // sheet, as the window paints them, as far as they stand on the screen.
    // The window is found on the screen by its corner; the compositor shows a
    // commit on its next repaint, so this waits for it, with the event loop
    // running as it does between the program's cycles.
    bool toont_wat_het_venster_schildert()
    {
        return wacht_tot(
            [&] {
                const QImage beeld = scherm();
                const QImage venster = geschilderd(&m);
                const std::optional<QPoint> plek = zoek(beeld, venster);
                if (!plek) return false;
                const auto gelijk = [&](QWidget* w, const QImage& geschilderd_beeld) {
                    const QPoint hoek = *plek + w->mapTo(&m, QPoint());
                    const QRect zichtbaar = QRect(hoek, w->size()) & beeld.rect();
                    return beeld.copy(zichtbaar) == geschilderd_beeld.copy(zichtbaar.translated(-hoek));
                };
                if (!gelijk(&m, venster)) return false;
                for (QWidget* w : widgets())
                    if (!gelijk(w, geschilderd(w))) return false;
                return true;
            },
            10.0);
    }

    QList<QWidget*> widgets() const
    {
        QList<QWidget*> alle(doeken.begin(), doeken.end());
        alle.append(QList<QWidget*>(uitlezingen.begin(), uitlezingen.end()));
        return alle;
    }

    EigenMappen mappen;
    Testklok klok;
    Meter m{Schalen(), testkeuzes(klok)};
    QList<Doek*> doeken;
    QList<Uitlezing*> uitlezingen;
};

TEST_F(WaylandVel, HetSchermToontWatHetVensterSchildert)
{
    for (Doek* d : doeken)
        EXPECT_TRUE(d->eigen_oppervlak()) << d->objectName().toStdString();
    for (Uitlezing* u : uitlezingen)
        EXPECT_TRUE(u->eigen_oppervlak()) << u->objectName().toStdString();
    EXPECT_TRUE(toont_wat_het_venster_schildert()) << "the first frame";
    // Rising, a held peak and red readouts, falling, and the correlation
    // swinging across.
    const struct {
        double db, korr;
    } stappen[] = {{-50.0, 1.0}, {-20.0, 0.5}, {-3.0, -0.2}, {-1.0, -1.0}, {-30.0, 0.0}, {-60.0, 0.8}};
    for (const auto& s : stappen) {
        cyclus(s.db, s.korr);
        EXPECT_TRUE(toont_wat_het_venster_schildert()) << "at " << s.db << " dB";
    }
}

// A steady level on both channels while only the correlation moves: nothing
// but the correlation bar's sheet commits, and the compositor, another client
// of it (the screenshooter), must still see each cycle.
TEST_F(WaylandVel, BijEenVasteStandToontHetSchermElkeKorrelatie)
{
    cyclus(-20.0, 0.0);
    ASSERT_TRUE(toont_wat_het_venster_schildert()) << "the steady level";
    for (const double korr : {1.0, -1.0, 0.13}) {
        cyclus(-20.0, korr);
        EXPECT_TRUE(toont_wat_het_venster_schildert()) << "correlation " << korr;
    }
}

TEST_F(WaylandVel, EenGroterVensterSchuiftDeVellenMee)
{
    cyclus(-6.0, -0.5);
    m.resize(m.width() + 120, m.height() + 40);
    cyclus(-12.0, 0.5);
    EXPECT_TRUE(toont_wat_het_venster_schildert());
}

TEST_F(WaylandVel, NaVerbergenEnWeerTonenStaanDeVellenWeerOpHetVenster)
{
    cyclus(-6.0, -0.5);
    // The window's surface goes with the window, and a new one comes with it.
    m.hide();
    QCoreApplication::processEvents();
    m.show();
    ASSERT_TRUE(wacht_tot([&] { return m.windowHandle()->isExposed(); }, 5.0));
    cyclus(-12.0, 0.5);
    for (Doek* d : doeken)
        EXPECT_TRUE(d->eigen_oppervlak()) << d->objectName().toStdString();
    EXPECT_TRUE(toont_wat_het_venster_schildert());
}

} // namespace
