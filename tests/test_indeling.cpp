// The window at its minimum size, with every panel and lamp it can have
// (run again at the screen scales the desktops offer): no control leaves the
// window or overlaps another, every one is whole (a check box's label, a
// list, a canvas wide enough to draw), the status line reads the longest
// texts whole, every control tells what it does, and the mode stands beside
// the readouts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "ui/bedieningstips.h"
#include "ui/doek.h"
#include "ui/historiestrook.h"
#include "ui/indeling.h"
#include "ui/standetiket.h"
#include "ui/statusregel.h"

namespace {

QRect in_venster(const QWidget* w, const QWidget* venster) { return {w->mapTo(venster, QPoint(0, 0)), w->size()}; }

std::string naam_van(const QWidget* w)
{
    const QString n = w->objectName();
    if (!n.isEmpty()) return n.toStdString();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return "label \"" + l->text().toStdString() + "\"";
    return w->metaObject()->className();
}

// The controls a user looks at or handles: buttons, lists, labels, canvases.
std::vector<QWidget*> bedieningen(const QWidget* venster)
{
    std::vector<QWidget*> uit;
    for (QWidget* w : venster->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(venster) || w->isWindow()) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<Doek*>(w) || qobject_cast<Historiestrook*>(w))
            uit.push_back(w);
    }
    return uit;
}

// Every label that shows a text has the width its text needs; a button's
// text keeps at least half a digit clear of each edge.
void verwacht_heel(const std::vector<QWidget*>& alle, double schaal)
{
    for (QWidget* w : alle) {
        if (const auto* k = qobject_cast<const QPushButton*>(w); k && !k->text().isEmpty()) {
            const QFontMetrics fm = k->fontMetrics();
            EXPECT_GE(k->width(), fm.horizontalAdvance(k->text()) + fm.horizontalAdvance(QLatin1Char('0')))
                << naam_van(w) << ": its text touches its edges at scale " << schaal;
        }
        const auto* l = qobject_cast<const QLabel*>(w);
        if (!l || l->text().isEmpty() || l->wordWrap()) continue;
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
            << naam_van(w) << " is cut at scale " << schaal;
    }
}

bool voorouder(const QWidget* a, const QWidget* b)
{
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

struct Indeling : ::testing::Test {
    void bouw()
    {
        Startkeuzes k;
        k.luidheid = true;
        k.stilte = 10;
        m = std::make_unique<Meter>(Schalen(), testkeuzes(klok, k));
        geef_tips(m.get());
        m->show();
        QApplication::processEvents();
        // The window's smallest size, with the loudness panel's height.
        const int paneel = kind<QWidget>(m.get(), "luidheid")->height() + 8;
        m->resize(VENSTER_MIN_BREEDTE, VENSTER_MIN_HOOGTE + paneel);
        QApplication::processEvents();
        ASSERT_EQ(m->size(), QSize(VENSTER_MIN_BREEDTE, VENSTER_MIN_HOOGTE + paneel));
    }

    EigenMappen mappen;
    Testklok klok;
    std::unique_ptr<Meter> m;
};

TEST_F(Indeling, OpDeKleinsteMaatPastAlles)
{
    bouw();
    const double schaal = m->devicePixelRatioF();
    const QRect venster = m->rect();
    const std::vector<QWidget*> alle = bedieningen(m.get());
    ASSERT_GT(alle.size(), 20u);
    for (QWidget* w : alle) {
        const QRect r = in_venster(w, m.get());
        EXPECT_TRUE(venster.contains(r)) << naam_van(w) << " leaves the window at scale " << schaal;
        // Whole: a check box with room for its label, a button or list as wide
        // as it was made, a canvas wide enough to draw.
        if (qobject_cast<QCheckBox*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << naam_van(w) << " is cut at scale " << schaal;
        }
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_GE(w->width(), w->minimumWidth()) << naam_van(w) << " is squeezed at scale " << schaal;
        }
        if (qobject_cast<Doek*>(w)) {
            EXPECT_GE(w->width(), 150) << naam_van(w) << " at scale " << schaal;
        }
        EXPECT_GT(w->height(), 0) << naam_van(w);
    }
    verwacht_heel(alle, schaal);
    for (std::size_t a = 0; a < alle.size(); ++a) {
        for (std::size_t b = a + 1; b < alle.size(); ++b) {
            if (voorouder(alle[a], alle[b]) || voorouder(alle[b], alle[a])) continue;
            EXPECT_FALSE(in_venster(alle[a], m.get()).intersects(in_venster(alle[b], m.get())))
                << naam_van(alle[a]) << " overlaps " << naam_van(alle[b]) << " at scale " << schaal;
        }
    }
}

// The first window, at the size it opens with, stays within the screen's
// free area, with every control whole: at 150 % a 1600 pixels wide screen
// holds less than the 1200 pixels the window asks for.
TEST_F(Indeling, HetEersteVensterPastOpHetScherm)
{
    Startkeuzes k;
    k.luidheid = true;
    m = std::make_unique<Meter>(Schalen(), testkeuzes(klok, k));
    m->show();
    QApplication::processEvents();
    const QRect vrij = m->screen()->availableGeometry();
    const double schaal = m->devicePixelRatioF();
    // Never below the minimum at which every control fits, even on a screen
    // whose free area is narrower.
    EXPECT_LE(m->width(), std::max(VENSTER_MIN_BREEDTE, vrij.width())) << "at scale " << schaal;
    EXPECT_LE(m->height(), vrij.height()) << "at scale " << schaal;
    const std::vector<QWidget*> alle = bedieningen(m.get());
    for (QWidget* w : alle) {
        EXPECT_TRUE(m->rect().contains(in_venster(w, m.get()))) << naam_van(w) << " leaves the window";
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_GE(w->width(), w->minimumWidth()) << naam_van(w) << " is squeezed at scale " << schaal;
        }
    }
    verwacht_heel(alle, schaal);
}

TEST_F(Indeling, DeStatusregelLeestDeLangsteTekstenHeel)
{
    bouw();
    auto* status = kind<Statusregel>(m.get(), "status");
    ASSERT_NE(status, nullptr);
    for (const char* t : {"rapport niet te schrijven: /home/gebruiker/opnamen/studio-a/"
                          "ochtendprogramma-rapport-20261217-213336.png: toegang geweigerd",
                          "ingang weg: Family 17h/19h HD Audio Controller Analoog stereo [ALSA]; nu Ingebouwde audio "
                          "Analoog stereo [PulseAudio]"}) {
        status->zet_tekst(QString::fromUtf8(t));
        EXPECT_TRUE(status->past()) << t << " at scale " << m->devicePixelRatioF();
    }
}

TEST_F(Indeling, ElkeBedieningZegtWatZeDoet)
{
    bouw();
    for (QWidget* w : m->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(m.get())) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_FALSE(w->toolTip().isEmpty()) << naam_van(w) << " has no tooltip";
        }
    }
    for (const char* naam : {"piek_l", "piek_r", "ovr", "stil", "niveaubalken", "korrelatiebalk"})
        EXPECT_FALSE(kind<QWidget>(m.get(), naam)->toolTip().isEmpty()) << naam;
}

// The mode label in the readouts' column: every mode, with and without +20
// dB, whole in its width.
TEST(Standetiket, ElkeStandPastInDeKolom)
{
    Standetiket etiket;
    for (const Modus modus : {Modus::ppm, Modus::vu, Modus::peak}) {
        for (const bool plus20 : {false, true}) {
            etiket.zet(modus, plus20);
            EXPECT_LE(etiket.fontMetrics().horizontalAdvance(etiket.text()), Standetiket::BREEDTE - 4)
                << etiket.text().toStdString();
            EXPECT_EQ(etiket.text().contains("+20 dB"), plus20);
        }
    }
    etiket.zet(Modus::vu, false);
    EXPECT_EQ(etiket.text(), "VU");
}

} // namespace
