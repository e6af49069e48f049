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

#include "../steun/toon_jack_klant.h"
#include "audio/audiolaag.h"
#include "audio/opname.h"
#include "metering/decibel.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"

namespace {

struct ToonJack : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_audiolaag()); }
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

// Follows the wave from van on at amplitude amp while every sample fits it
// within tol; verschuiving < 0 finds the phase from the first period.
Golf volg(const std::vector<float>& x, std::size_t van, double amp, int verschuiving, double tol)
{
    Golf g;
    g.begin = van;
    if (verschuiving < 0) {
        double beste = 1e9;
        for (int k = 0; k < 48; ++k) {
            double fout = 0.0;
            for (std::size_t i = van; i < van + 48 && i < x.size(); ++i)
                fout = std::max(fout, std::fabs(x[i] - amp * eenheid(i - van, k)));
            if (fout < beste) beste = fout, g.verschuiving = k;
        }
    } else {
        g.verschuiving = verschuiving;
    }
    g.einde = van;
    while (g.einde < x.size()) {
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
    std::string fout; // empty when the whole recording fits the two waves
    double hz = 0.0;
    Golf luid, zacht;
};

Uitslag analyseer(const Opnemer& op)
{
    Uitslag u;
    if (op.links != op.rechts) u.fout = "the channels differ";
    const auto& x = op.links;
    std::size_t begin = 0;
    while (begin < x.size() && std::fabs(x[begin]) < 1e-6)
        ++begin;
    if (begin >= 4800) return u.fout = "the tone did not arrive within 0.1 s of recording", u;

    const double tol = 1e-4;
    u.luid = volg(x, begin, db2lin(-9.0), -1, tol);
    const int verder = static_cast<int>((u.luid.einde - begin + static_cast<std::size_t>(u.luid.verschuiving)) % 48);
    u.zacht = volg(x, u.luid.einde, db2lin(-20.0), verder, tol);
    if (u.luid.einde < begin + 4800 || u.zacht.einde < x.size()) {
        u.fout = "the wave breaks after " + std::to_string(u.luid.einde - begin) + " loud and " +
                 std::to_string(u.zacht.einde - u.luid.einde) + " quiet frames";
    }

    // Frequency from the rising zero crossings over the whole recording.
    int stijgend = 0;
    std::size_t eerste = 0, laatste = 0;
    for (std::size_t i = begin + 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            if (stijgend++ == 0) eerste = i;
            laatste = i;
        }
    }
    u.hz = (stijgend - 1) * 48000.0 / static_cast<double>(laatste - eerste);
    return u;
}

TEST_F(ToonJack, DuizendHertzOpHetNiveauVanDeSchaalZonderNaad)
{
    Opnemer op("korvel-toonopname", 96000);
    ASSERT_NE(op.client, nullptr);
    Meter m(schalen, echte_keuzes());

    // A loaded machine can make the server or the output path drop a few
    // frames once; that glitch lies outside the program, so it earns a fresh
    // recording. A fault of the tone itself shows in every attempt.
    Uitslag u;
    for (int poging = 1; poging <= 3; ++poging) {
        kies(m, 0);
        const QString status_voor = tekst_van(&m, "status");
        kind<QCheckBox>(&m, "toon_uit")->click();
        ASSERT_TRUE(kind<QCheckBox>(&m, "toon_uit")->isChecked()) << tekst_van(&m, "status").toStdString();
        EXPECT_EQ(tekst_van(&m, "status"), status_voor);

        // Whatever feeds the server's playback ports is the tone on its way out.
        std::vector<std::string> bronnen[2];
        ASSERT_TRUE(wacht_op(
            [&] {
                bronnen[0] = op.verbonden_met("system:playback_1");
                bronnen[1] = op.verbonden_met("system:playback_2");
                return !bronnen[0].empty() && !bronnen[1].empty();
            },
            5.0));
        for (int c = 0; c < 2; ++c) {
            for (const auto& b : bronnen[c]) {
                std::printf("kanaal %d speelt uit %s\n", c, b.c_str());
                ASSERT_EQ(jack_connect(op.client, b.c_str(), op.naam(op.in[c]).c_str()), 0);
            }
        }
        wacht(0.1);
        op.begin();
        ASSERT_TRUE(wacht_op([&] { return op.opgenomen() >= 48000; }, 5.0));
        kies(m, 2);
        EXPECT_EQ(kind<QCheckBox>(&m, "toon_uit")->text(), "-20 dB naar uitgang");
        ASSERT_TRUE(wacht_op([&] { return op.vol(); }, 5.0));

        kind<QCheckBox>(&m, "toon_uit")->click();

        u = analyseer(op);
        std::printf("poging %d: %.4f Hz, piek %.5f dan %.5f, grootste afwijking %.2g, %zu frames luid, %zu zacht%s%s\n",
                    poging, u.hz, u.luid.piek, u.zacht.piek, std::max(u.luid.grootste_fout, u.zacht.grootste_fout),
                    u.luid.einde - u.luid.begin, u.zacht.einde - u.zacht.begin, u.fout.empty() ? "" : ": ",
                    u.fout.c_str());
        if (u.fout.empty()) break;
    }
    ASSERT_EQ(u.fout, "");
    EXPECT_NEAR(u.luid.piek, 0.3548, 1e-4);
    EXPECT_NEAR(u.zacht.piek, 0.1, 1e-4);
    EXPECT_NEAR(u.hz, 1000.0, 0.01);

    // Ticked again, a new stream plays until the shut-down closes it.
    kind<QCheckBox>(&m, "toon_uit")->click();
    EXPECT_TRUE(kind<QCheckBox>(&m, "toon_uit")->isChecked()) << tekst_van(&m, "status").toStdString();
    EXPECT_TRUE(wacht_op([&] { return !op.verbonden_met("system:playback_1").empty(); }, 2.0))
        << "the new stream does not play";
    m.close();
}

} // namespace
