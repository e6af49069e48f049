// The window on the screen: its display cycle on a precise timer, a start
// size that fits the screen's free area, and at every scale (the runs under
// Qt's scale factor) the same picture as at 100 %, only larger: level-bar
// segments whole and evenly spaced, the logo drawn for the scale.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <private/qguiapplication_p.h>
#include <vector>

#include "settings/instellingen.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "steun/wacht.h"
#include "ui/doek.h"
#include "ui/indeling.h"
#include "ui/logo.h"
#include "ui/niveaubalken.h"
#include "ui/thema.h"

namespace {

struct SchermTest : ::testing::Test {
    void bouw()
    {
        m = std::make_unique<Meter>(schalen, testkeuzes(klok));
        m->show();
        QApplication::processEvents();
    }
    EigenMappen mappen;
    Schalen schalen;
    Testklok klok;
    std::unique_ptr<Meter> m;
};

// The widths of the runs of pixels on row y from x0 up to x1 that are, and
// that are not, the background colour.
struct Reeksen {
    std::vector<int> gekleurd;
    std::vector<int> achter;
};

Reeksen reeksen(const QImage& beeld, int y, int x0, int x1, QRgb achtergrond)
{
    Reeksen r;
    int begin = x0;
    for (int x = x0 + 1; x <= x1; ++x) {
        const bool nu = x < x1 && beeld.pixel(x, y) == achtergrond;
        const bool was = beeld.pixel(x - 1, y) == achtergrond;
        if (x < x1 && nu == was) continue;
        (was ? r.achter : r.gekleurd).push_back(x - begin);
        begin = x;
    }
    return r;
}

TEST_F(SchermTest, DeCyclusLooptOpEenPreciezeTimer)
{
    // Windows' coarse timer turns 20 ms into 31; only a precise one keeps 50 Hz.
    bouw();
    const auto* timer = m->findChild<QTimer*>("cyclus");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer->interval(), 20);
}

TEST_F(SchermTest, HetEindVanDeSessieSluitPasAlsHetDoorgaat)
{
    // A session that ends sends no close request. The window platform first
    // asks the application to commit its data (Windows: WM_QUERYENDSESSION);
    // that end may still be called off, and the run goes on. The end that
    // goes ahead (Windows: WM_ENDSESSION with TRUE) comes as aboutToQuit,
    // the way Qt's Windows platform sends it, and the process may be ended
    // right after.
    bouw();
    m->resize(1060, 300);
    QApplication::processEvents();
    static_cast<QGuiApplicationPrivate*>(QObjectPrivate::get(qApp))->commitData();
    const QString pad = QString::fromStdWString(instellingen_pad().wstring());
    EXPECT_FALSE(QFile::exists(pad)) << "the run ended at a question that may be called off";
    qApp->qt_metacall(QMetaObject::InvokeMetaMethod, QCoreApplication::staticMetaObject.indexOfSignal("aboutToQuit()"),
                      nullptr);
    QFile bestand(pad);
    ASSERT_TRUE(bestand.open(QIODevice::ReadOnly)) << "no settings file written";
    EXPECT_TRUE(bestand.readAll().contains("\"venster\": \"1060x300\""));
}

TEST_F(SchermTest, DeStartmaatPastInHetVrijeDeelVanHetScherm)
{
    bouw();
    const QSize vrij = m->screen()->availableGeometry().size();
    // Never below the minimum at which every control fits, even on a screen
    // whose free area is narrower.
    EXPECT_EQ(m->size(), QSize(std::max(VENSTER_MIN_BREEDTE, std::min(1200, vrij.width())), 270))
        << "free area " << vrij.width() << "x" << vrij.height();
}

TEST_F(SchermTest, SegmentenZijnHeelEnGelijkVerdeeld)
{
    bouw();
    auto* balken = kind<Niveaubalken>(m.get(), "niveaubalken");
    ASSERT_NE(balken, nullptr);
    // The whole window, as the screen gets it: a canvas may stand at a
    // fractional device pixel.
    const QImage beeld = m->grab().toImage();
    const double dpr = beeld.devicePixelRatio();
    const auto apparaat = [&](QPointF p) { return (QPointF(balken->mapTo(m.get(), QPoint(0, 0))) + p) * dpr; };
    const int n = balken->aantal();
    ASSERT_GE(n, 100);
    for (int r = 0; r < 2; ++r) {
        const QRect eerste = balken->item(balken->segment(r, 0)).vlak;
        const QRect laatste = balken->item(balken->segment(r, n - 1)).vlak;
        const QPointF begin = apparaat({eerste.left() - 1.0, eerste.center().y() + 0.5});
        const QPointF eind = apparaat({laatste.right() + 2.0, 0});
        const Reeksen rk = reeksen(beeld, static_cast<int>(begin.y()), static_cast<int>(begin.x()),
                                   static_cast<int>(eind.x()), thema::ACHTER.rgb());
        ASSERT_EQ(rk.gekleurd.size(), static_cast<std::size_t>(n)) << "bar " << r << " at a scale of " << dpr;
        for (int w : rk.gekleurd)
            EXPECT_EQ(w, rk.gekleurd.front()) << "bar " << r << " at a scale of " << dpr;
        // Between the segments; the runs before the first and after the last are the scan's own.
        for (std::size_t i = 1; i + 1 < rk.achter.size(); ++i)
            EXPECT_EQ(rk.achter[i], rk.achter[1]) << "bar " << r << " at a scale of " << dpr;
        EXPECT_GE(rk.gekleurd.front(), static_cast<int>(2 * dpr)) << "segments thinner than at 100 %";
    }
}

// The device pixels wholly inside the canvas `doek` of window `m` that the
// screen shows otherwise than the window paints them.
int anders_op_het_scherm(Meter& m, const Doek& doek)
{
    const QImage geschilderd = m.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage getoond = m.screen()->grabWindow(m.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (getoond.size() != geschilderd.size()) return -1;
    const double dpr = geschilderd.devicePixelRatio();
    const QRectF vlak(QPointF(doek.mapTo(&m, QPoint(0, 0))) * dpr, QSizeF(doek.size()) * dpr);
    int anders = 0;
    for (int y = static_cast<int>(std::ceil(vlak.top())); y < static_cast<int>(vlak.bottom()); ++y) {
        for (int x = static_cast<int>(std::ceil(vlak.left())); x < static_cast<int>(vlak.right()); ++x)
            anders += getoond.pixel(x, y) != geschilderd.pixel(x, y);
    }
    return anders;
}

TEST_F(SchermTest, HetSchermToontDeDoekenZoalsZeSchilderen)
{
    // On a real display at a scale other than 1 the canvases leave the fills
    // the server does itself and paint like every other widget. The offscreen
    // platform has no screen to read back at a scale.
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no real screen";
    bouw();
    ASSERT_TRUE(wacht_tot([&] { return m->windowHandle() && m->windowHandle()->isExposed(); }, 5.0));
    const double dpr = m->devicePixelRatioF();
    for (const char* naam : {"niveaubalken", "korrelatiebalk"}) {
        auto* doek = kind<Doek>(m.get(), naam);
        ASSERT_NE(doek, nullptr);
        EXPECT_EQ(doek->vult_direct(), dpr == 1.0) << naam;
        // The first frame reaches the server some time after the show.
        wacht_tot([&] { return anders_op_het_scherm(*m, *doek) == 0; }, 5.0);
        EXPECT_EQ(anders_op_het_scherm(*m, *doek), 0) << naam << " at a scale of " << dpr;
    }
}

TEST_F(SchermTest, HetLogoIsGetekendVoorDeSchaal)
{
    // Fine stripes blur when a 100 % image is blown up; drawn for the scale
    // they stay as the file holds them.
    QImage bron(400, 100, QImage::Format_ARGB32);
    for (int y = 0; y < bron.height(); ++y) {
        for (int x = 0; x < bron.width(); ++x)
            bron.setPixel(x, y, ((x / 3 + y / 5) % 2) ? qRgb(250, 250, 250) : qRgb(20, 40, 200));
    }
    const QString pad = mappen.programma.filePath("logo.png");
    ASSERT_TRUE(bron.save(pad));
    bouw();
    auto* label = kind<QLabel>(m.get(), "logo");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size(), QSize(248, 62)) << "the logo takes another place than at 100 %";

    const QImage getoond = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const double dpr = getoond.devicePixelRatio();
    const QImage verwacht =
        laad_logo(pad, static_cast<int>(std::lround(62 * dpr))).convertToFormat(QImage::Format_ARGB32);
    // The label's last device pixels may fall outside a fractional scale's image.
    const int b = std::min(getoond.width(), verwacht.width()) - 1;
    const int h = std::min(getoond.height(), verwacht.height()) - 1;
    ASSERT_GT(b, 240);
    int anders = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < b; ++x)
            anders += getoond.pixel(x, y) != verwacht.pixel(x, y);
    }
    EXPECT_EQ(anders, 0) << "of " << b * h << " pixels at a scale of " << dpr;
}

} // namespace
