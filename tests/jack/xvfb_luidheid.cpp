// The loudness panel end to end: the window on a real X server (Xvfb), the
// capture stream on the JACK server, and the tests' own JACK client playing an
// exact stereo 1 kHz sine at -23 dBFS into it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/luidheidsrun.h"
#include "app/meetkern.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "steun/jack_spelers.h"
#include "steun/venster.h"
#include "ui/thema.h"

namespace {

constexpr double MIN_23_DB = 0.0708; // 10^(-23/20), rounded as the EBU's test signal

struct LuidheidXvfb : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test runs under xvfb-run";
        bron.amp = MIN_23_DB;
        Startkeuzes k = echte_keuzes();
        k.luidheid = true;
        m = std::make_unique<Meter>(Schalen(), std::move(k));
        m->show();
        ASSERT_TRUE(wacht_tot([&] { return m->opname().stream() && !m->opname().bezig(); }, 10.0))
            << tekst_van(m.get(), "status").toStdString();
        verbind();
    }
    void TearDown() override
    {
        if (m) m->opname().sluit();
    }

    // The capture stream listens where the server's capture ports go: feed
    // the source there too.
    void verbind() { ASSERT_TRUE(bron.voed_opname()); }

    std::string lees(const char* naam) const { return tekst_van(m.get(), naam).toStdString(); }
    double getal(const char* naam) const
    {
        const std::string t = lees(naam);
        const auto begin = t.find_first_not_of(' ');
        double w = -999.0;
        if (begin != std::string::npos) std::from_chars(t.data() + begin, t.data() + t.size(), w);
        return w;
    }
    bool leest(std::initializer_list<const char*> namen, const char* tekst) const
    {
        for (const char* n : namen)
            if (lees(n) != tekst) return false;
        return true;
    }
    QColor kleur(const char* naam) const { return kind<QWidget>(m.get(), naam)->palette().color(QPalette::WindowText); }
    // Wis, then the integrated loudness back once a gating block has passed.
    void wis()
    {
        kind<QPushButton>(m.get(), "luid_wis")->click();
        ASSERT_TRUE(wacht_tot([&] { return leest({"luid_i", "luid_lra"}, "  -"); }, 5.0)) << lees("luid_i");
        ASSERT_TRUE(wacht_tot([&] { return lees("luid_i") != "  -"; }, 5.0));
    }

    // Whether the server dropped no period since it had reported `xruns`.
    // It reports one a little after it happened, later still on a loaded
    // machine: wait for late reports first.
    bool geen_xruns_sinds(int xruns) const
    {
        draai(0.25);
        return bron.xruns() == xruns;
    }

    // Wis, and after `seconden` the readings of the steady tone: what differs
    // from "-23.0" for M, S and I and from -23.0 dBTP for the true peak, and
    // with 3 s or more a range other than 0.0. A loaded machine can make the
    // JACK server skip the meter's client for a period (an xrun in its log);
    // that gap is a real jump in what the meter hears, which rings in the
    // true peak. It lies outside the program: an attempt with one leaves the
    // true peak unjudged and earns a fresh measurement; a fault of the
    // program shows in every attempt.
    std::string meet_toon(double seconden)
    {
        std::string klachten;
        for (int poging = 1; poging <= 3; ++poging) {
            const int xruns = bron.xruns();
            wis();
            draai(seconden);
            klachten.clear();
            for (const char* n : {"luid_m", "luid_s", "luid_i"})
                if (lees(n) != "-23.0") klachten += std::string(n) + " " + lees(n) + "; ";
            if (seconden >= 3.0 && lees("luid_lra") != "  0.0") klachten += "luid_lra " + lees("luid_lra") + "; ";
            const std::string piek = lees("luid_tp");
            if (std::abs(getal("luid_tp") + 23.0) > 0.15 && geen_xruns_sinds(xruns))
                klachten += "luid_tp " + piek + "; ";
            if (klachten.empty()) break;
            std::printf("attempt %d: %s(status: %s)\n", poging, klachten.c_str(),
                        tekst_van(m.get(), "status").toStdString().c_str());
        }
        return klachten;
    }

    Toonbron bron{"korvel-luidbron", 1000.0};
    std::unique_ptr<Meter> m;
};

TEST_F(LuidheidXvfb, SinusVanMin23DbLeestMin23Lufs)
{
    // Once the tone arrives, Wis: from then on the measurement holds the tone
    // alone. (The gating blocks across its onset would rightly pull the
    // integrated loudness a little down, and the step where it comes in rings
    // in the true peak.)
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_m") == "-23.0"; }, 10.0)) << lees("luid_m");
    EXPECT_EQ(meet_toon(5.0), "");
    EXPECT_EQ(kleur("luid_i"), thema::AAN_AMBER);
    EXPECT_EQ(m->kern().luidheid()->meting()->verloren_frames(), 0u);

    // 6 dB louder: 5 LU above the target, in red.
    bron.amp = 2 * MIN_23_DB;
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_s") == "-17.0"; }, 10.0)) << lees("luid_s");
    EXPECT_EQ(kleur("luid_s"), thema::AAN_ROOD);
    EXPECT_GT(getal("luid_tp"), -17.2);

    // Back at -23: Wis restarts the true peak, while the short-term loudness
    // (3 s, longer than the wait) goes on.
    bron.amp = MIN_23_DB;
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_s") == "-23.0"; }, 10.0)) << lees("luid_s");
    EXPECT_EQ(meet_toon(1.0), "");
    EXPECT_EQ(kleur("luid_s"), thema::AAN_AMBER);
}

// The tone on the meter is not the input: dashes, and nothing measured meanwhile.
TEST_F(LuidheidXvfb, ToonOpDeMeterToontStreepjes)
{
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_m") == "-23.0"; }, 10.0)) << lees("luid_m");
    wis();
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_i") == "-23.0"; }, 5.0)) << lees("luid_i");
    auto* toon = kind<QCheckBox>(m.get(), "toon");
    toon->click();
    ASSERT_TRUE(wacht_tot([&] { return leest({"luid_m", "luid_s", "luid_i", "luid_lra", "luid_tp"}, "  -"); }, 5.0));
    bron.amp = 4 * MIN_23_DB; // would pull the integrated loudness up
    draai(2.0);
    EXPECT_TRUE(leest({"luid_m", "luid_s", "luid_i", "luid_lra", "luid_tp"}, "  -"));
    bron.amp = MIN_23_DB;
    draai(0.1);
    toon->click();
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_i") != "  -"; }, 5.0));
    EXPECT_EQ(lees("luid_i"), "-23.0");
}

// Choosing the input again re-opens the stream: the measurement starts anew
// on the new stream and reads the tone again, the true peak included from the
// first second on. The new stream starts on the silent capture ports, and the
// tone comes in when it is connected. A re-open during which the server
// dropped a period (a jump in what the meter hears, which rightly rings in the
// true peak) has its true peak left unjudged.
TEST_F(LuidheidXvfb, HeropenenBegintOpnieuw)
{
    ASSERT_TRUE(wacht_tot([&] { return lees("luid_m") == "-23.0"; }, 10.0));
    int beoordeeld = 0;
    for (int keer = 0; keer < 8; ++keer) {
        const int xruns = bron.xruns();
        auto* keuze = kind<QComboBox>(m.get(), "ingang");
        emit keuze->activated(keuze->currentIndex());
        ASSERT_TRUE(m->opname().bezig());
        ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 10.0));
        ASSERT_NE(m->opname().stream(), nullptr) << tekst_van(m.get(), "status").toStdString();
        verbind();
        draai(1.0);
        const std::string piek = lees("luid_tp");
        const double dbtp = getal("luid_tp");
        if (geen_xruns_sinds(xruns)) {
            ++beoordeeld;
            EXPECT_NEAR(dbtp, -23.0, 0.15) << "open " << keer + 1 << ": " << piek << " dBTP";
        } else {
            std::printf("open %d: %d xrun(s), true peak %s not judged\n", keer + 1, bron.xruns() - xruns, piek.c_str());
        }
        EXPECT_TRUE(wacht_tot([&] { return lees("luid_m") == "-23.0" && lees("luid_i") != "  -"; }, 5.0))
            << lees("luid_m");
        EXPECT_NEAR(getal("luid_i"), -23.0, 0.25);
    }
    if (beoordeeld == 0) GTEST_SKIP() << "every open met a dropped period: no true peak judged";
}

} // namespace
