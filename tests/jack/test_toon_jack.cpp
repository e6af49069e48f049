// The tone to the output, recorded from the JACK server it plays on.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "steun/jack_spelers.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"

namespace {

struct ToonJack : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void SetUp() override
    {
        Json zacht = ingebouwde_schalen()["TV broadcast"];
        zacht["toon"] = -20.0;
        schalen.voeg_samen({{"Toon -20", zacht}});
    }
    // Picks a scale in the window's scale list, as a user does.
    static void kies(Meter& m, int positie)
    {
        auto* lijst = kind<QComboBox>(&m, "schaal");
        lijst->setCurrentIndex(positie);
        emit lijst->activated(positie);
    }
    Schalen schalen;
};

TEST_F(ToonJack, StandaarduitgangLooptNaarDeServer)
{
    const PaDeviceIndex d = Pa_GetDefaultOutputDevice();
    ASSERT_NE(d, paNoDevice);
    const PaDeviceInfo* info = Pa_GetDeviceInfo(d);
    std::printf("standaarduitgang: %d \"%s\" [%s], %d kanalen\n", d, info->name, Pa_GetHostApiInfo(info->hostApi)->name,
                info->maxOutputChannels);
    EXPECT_GE(info->maxOutputChannels, 2);
}

// Where the recording follows amp * sin(2 pi 1000 t) and where it leaves it.
struct Golf {
    std::size_t begin = 0; // first sample of the tone
    int verschuiving = 0;  // frames into a 48-frame period at begin
    std::size_t einde = 0; // first sample that no longer fits
    double grootste_fout = 0.0;
    double piek = 0.0;
};

double eenheid(std::size_t i, int verschuiving)
{
    return std::sin(2.0 * std::numbers::pi * static_cast<double>((i + static_cast<std::size_t>(verschuiving)) % 48) /
                    48.0);
}

// Follows the wave from van on, up to tot, at amplitude amp while every
// sample fits it within tol; verschuiving < 0 finds the phase from the first
// period.
Golf volg(const std::vector<float>& x, std::size_t van, std::size_t tot, double amp, int verschuiving, double tol)
{
    Golf g;
    g.begin = van;
    if (verschuiving < 0) {
        double beste = 1e9;
        for (int k = 0; k < 48; ++k) {
            double fout = 0.0;
            for (std::size_t i = van; i < van + 48 && i < tot; ++i)
                fout = std::max(fout, std::fabs(x[i] - amp * eenheid(i - van, k)));
            if (fout < beste) beste = fout, g.verschuiving = k;
        }
    } else {
        g.verschuiving = verschuiving;
    }
    g.einde = van;
    while (g.einde < tot) {
        const double fout = std::fabs(x[g.einde] - amp * eenheid(g.einde - van, g.verschuiving));
        if (fout > tol) break;
        g.grootste_fout = std::max(g.grootste_fout, fout);
        g.piek = std::max(g.piek, static_cast<double>(std::fabs(x[g.einde])));
        ++g.einde;
    }
    return g;
}

// One recording of the tone as it leaves through the server: loud for about
// half a second, then the quieter scale.
struct Uitslag {
    std::string fout; // empty when every judged stretch fits the two waves
    double hz = 0.0;
    double luid_piek = 0.0, zacht_piek = 0.0, grootste_fout = 0.0;
    std::size_t luid = 0;         // frames of the loud tone before the change of scale
    std::size_t overgeslagen = 0; // frames not judged, around dropped periods
};

// The stretches of [begin, einde) that lie clear of every dropped period: a
// period the server dropped breaks the wave through no fault of the program.
// Its report reaches the recorder some periods late, so the stretch from
// eight periods before a mark to three after it is not judged.
std::vector<std::pair<std::size_t, std::size_t>> schone_stukken(std::size_t begin, std::size_t einde,
                                                                const std::vector<std::size_t>& naden)
{
    std::vector<std::pair<std::size_t, std::size_t>> stukken;
    std::size_t van = begin;
    for (const std::size_t naad : naden) {
        const std::size_t tot = naad > 2048 ? naad - 2048 : 0;
        if (tot > van) stukken.emplace_back(van, tot);
        van = std::max(van, naad + 768);
    }
    if (einde > van) stukken.emplace_back(van, einde);
    return stukken;
}

Uitslag analyseer(const Opnemer& op)
{
    Uitslag u;
    if (op.links != op.rechts) u.fout = "the channels differ";
    const auto& x = op.links;
    std::size_t begin = 0;
    while (begin < x.size() && std::fabs(x[begin]) < 1e-6)
        ++begin;
    if (begin >= 4800) return u.fout = "the tone did not arrive within 0.1 s of recording", u;

    const double tol = 1e-4, luid = db2lin(-9.0), zacht = db2lin(-20.0);
    std::optional<std::size_t> naad; // where the scale changed
    int perioden = 0;
    std::size_t lengte = 0, beoordeeld = 0;
    for (const auto& [van, tot] : schone_stukken(begin, x.size(), op.naden())) {
        if (tot - van < 96) continue;
        beoordeeld += tot - van;
        auto klacht = [&](const std::string& wat) {
            if (u.fout.empty()) u.fout = wat + " at frame " + std::to_string(van - begin);
        };
        Golf g = volg(x, van, tot, luid, -1, tol);
        if (g.einde - van >= 48) {
            if (naad) klacht("the loud tone is back after the change of scale");
            u.luid_piek = std::max(u.luid_piek, g.piek);
            u.grootste_fout = std::max(u.grootste_fout, g.grootste_fout);
            if (g.einde < tot) {
                // The change of scale: the quiet wave goes on in the same phase.
                naad = g.einde;
                const int verder = static_cast<int>((g.einde - van + static_cast<std::size_t>(g.verschuiving)) % 48);
                g = volg(x, g.einde, tot, zacht, verder, tol);
                u.zacht_piek = std::max(u.zacht_piek, g.piek);
                u.grootste_fout = std::max(u.grootste_fout, g.grootste_fout);
            }
        } else {
            if (!naad) klacht("the quiet tone before any change of scale");
            g = volg(x, van, tot, zacht, -1, tol);
            u.zacht_piek = std::max(u.zacht_piek, g.piek);
            u.grootste_fout = std::max(u.grootste_fout, g.grootste_fout);
        }
        if (g.einde < tot) klacht("the wave breaks after " + std::to_string(g.einde - begin) + " frames, judged");

        // Frequency from the rising zero crossings within the stretch.
        int stijgend = 0;
        std::size_t eerste = 0, laatste = 0;
        for (std::size_t i = van + 1; i < tot; ++i) {
            if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
                if (stijgend++ == 0) eerste = i;
                laatste = i;
            }
        }
        if (stijgend > 1) perioden += stijgend - 1, lengte += laatste - eerste;
    }
    u.overgeslagen = x.size() - begin - beoordeeld;
    if (lengte > 0) u.hz = perioden * 48000.0 / static_cast<double>(lengte);
    if (!naad && u.fout.empty()) u.fout = "the change of scale fell on a dropped period";
    if (naad) u.luid = *naad - begin;
    if (naad && u.luid < 4800 && u.fout.empty()) u.fout = "the loud tone lasted " + std::to_string(u.luid) + " frames";
    return u;
}

TEST_F(ToonJack, DuizendHertzOpHetNiveauVanDeSchaalZonderNaad)
{
    Opnemer op("korvel-toonopname", 96000);
    Meter m(schalen, echte_keuzes());

    // Only stretches clear of dropped periods are judged (see schone_stukken).
    // A change of scale that falls on one cannot be judged, and earns a fresh
    // recording; a fault of the tone itself shows in every attempt.
    Uitslag u;
    for (int poging = 1; poging <= 3; ++poging) {
        kies(m, 0);
        const QString status_voor = tekst_van(&m, "status");
        kind<QCheckBox>(&m, "toon_uit")->click();
        ASSERT_TRUE(kind<QCheckBox>(&m, "toon_uit")->isChecked()) << tekst_van(&m, "status").toStdString();
        EXPECT_EQ(tekst_van(&m, "status"), status_voor);

        // Whatever feeds the server's playback ports is the tone on its way out.
        std::vector<std::string> bronnen[2];
        ASSERT_TRUE(wacht_tot(
            [&] {
                bronnen[0] = op.verbonden_met("system:playback_1");
                bronnen[1] = op.verbonden_met("system:playback_2");
                return !bronnen[0].empty() && !bronnen[1].empty();
            },
            5.0));
        for (int c = 0; c < 2; ++c) {
            for (const auto& b : bronnen[c]) {
                std::printf("kanaal %d speelt uit %s\n", c, b.c_str());
                ASSERT_TRUE(op.verbind(b, op.ingang(c)));
            }
        }
        draai(0.1);
        op.begin();
        ASSERT_TRUE(wacht_tot([&] { return op.opgenomen() >= 48000; }, 5.0));
        kies(m, 2);
        EXPECT_EQ(kind<QCheckBox>(&m, "toon_uit")->text(), "toon -20 dB naar uitgang");
        ASSERT_TRUE(wacht_tot([&] { return op.vol(); }, 5.0));

        kind<QCheckBox>(&m, "toon_uit")->click();

        u = analyseer(op);
        std::printf("poging %d: %.4f Hz, piek %.5f dan %.5f, grootste afwijking %.2g, %zu frames luid, %zu xruns, "
                    "%zu frames niet beoordeeld%s%s\n",
                    poging, u.hz, u.luid_piek, u.zacht_piek, u.grootste_fout, u.luid, op.naden().size(), u.overgeslagen,
                    u.fout.empty() ? "" : ": ", u.fout.c_str());
        if (u.fout.empty()) break;
    }
    ASSERT_EQ(u.fout, "");
    EXPECT_NEAR(u.luid_piek, 0.3548, 1e-4);
    EXPECT_NEAR(u.zacht_piek, 0.1, 1e-4);
    EXPECT_NEAR(u.hz, 1000.0, 0.01);

    // Ticked again, a new stream plays until the shut-down closes it.
    kind<QCheckBox>(&m, "toon_uit")->click();
    EXPECT_TRUE(kind<QCheckBox>(&m, "toon_uit")->isChecked()) << tekst_van(&m, "status").toStdString();
    EXPECT_TRUE(wacht_tot([&] { return !op.verbonden_met("system:playback_1").empty(); }, 2.0))
        << "the new stream does not play";
    m.close();
}

} // namespace
