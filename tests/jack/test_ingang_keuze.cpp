// Choices in the input list while an open runs, by mouse wheel and keyboard as
// a user makes them: once the opens have settled, the list shows the entry
// that is open, the status line its outcome, and the close saves its name.
#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_klant.h"
#include "settings/instellingen.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

void wiel(QComboBox* lijst, int stappen)
{
    // One notch is 120; a negative angle moves down the list.
    const QPoint midden = lijst->rect().center();
    QWheelEvent e(midden, lijst->mapToGlobal(midden), {}, {0, -120 * stappen}, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lijst, &e);
}

void toets(QComboBox* lijst, int toets)
{
    QKeyEvent e(QEvent::KeyPress, toets, Qt::NoModifier);
    QCoreApplication::sendEvent(lijst, &e);
}

struct IngangKeuze : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }

    void SetUp() override
    {
        m = std::make_unique<Meter>(Schalen(), echte_keuzes(apparaat("system", "JACK")));
        lijst = kind<QComboBox>(m.get(), "ingang");
        ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 5));
        ASSERT_GE(lijst->count(), 2) << "two entries to move between";
    }

    // Chooses the entry at positie as a click in the opened list does.
    void kies(int positie)
    {
        lijst->setCurrentIndex(positie);
        emit lijst->activated(positie);
        ASSERT_TRUE(m->opname().bezig());
    }

    // Once no open runs and none follows, list, stream, status and saved name agree.
    void alles_klopt()
    {
        ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 10));
        draai(0.1); // an open that follows would have begun by now
        ASSERT_FALSE(m->opname().bezig());
        const auto& ingangen = m->opname().ingangen();
        const auto geopend = m->opname().geopend();
        EXPECT_EQ(static_cast<std::size_t>(lijst->currentIndex()), geopend);
        const std::string naam = ingang_tekst(ingangen[geopend]);
        EXPECT_EQ(lijst->currentText().toStdString(), naam);
        const QString status = tekst_van(m.get(), "status");
        EXPECT_TRUE(status.startsWith("actief, ") || status.startsWith("ingang mislukt: ")) << status.toStdString();
        // The JACK entry's stream has its capture ports on the server, any other none.
        JackKlant kijker("korvel-kijker");
        const bool jack_open = !kijker.poorten("^PortAudio:in_", JackPortIsInput).empty();
        EXPECT_EQ(jack_open, naam.find("[JACK") != std::string::npos && status.startsWith("actief")) << naam;

        m->close();
        std::ifstream f(instellingen_pad());
        EXPECT_EQ(nlohmann::json::parse(f).value("ingang", ""), ingangen[geopend].sleutel);
    }

    EigenMappen mappen;
    std::unique_ptr<Meter> m;
    QComboBox* lijst = nullptr;
};

TEST_F(IngangKeuze, WielTijdensHetOpenen)
{
    kies(0);
    wiel(lijst, 1);
    wiel(lijst, -1);
    wiel(lijst, 1);
    EXPECT_EQ(lijst->currentIndex(), 1);
    alles_klopt();
}

TEST_F(IngangKeuze, ToetsenTijdensHetOpenen)
{
    const int laatste = lijst->count() - 1;
    kies(laatste);
    toets(lijst, Qt::Key_Up);
    toets(lijst, Qt::Key_Down);
    toets(lijst, Qt::Key_Home);
    EXPECT_EQ(lijst->currentIndex(), 0);
    alles_klopt();
}

} // namespace
