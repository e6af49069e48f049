#include <gtest/gtest.h>
#include <numbers>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <ebur128.h>

#include "metering/luidheid.h"
#include "metering/luidtekst.h"
#include "metering/ringbuffer.h"

namespace {

constexpr double SR = 48000.0;
constexpr std::size_t BLOK = 256; // frames per capture block

// One stretch of a test signal: a sine whose peak is dbfs on every column.
struct Stuk {
    double dbfs;
    double seconden;
    double hz = 1000.0;
    double fase = 0.0; // radians at the first sample of the signal
};

// Plays a list of stretches, block by block, with a continuous phase,
// optionally faded in over the first inloop seconds; the columns after the
// first stay silent for the first `later` frames, as a port connected after
// the first one.
class Signaal {
public:
    Signaal(std::vector<Stuk> stukken, int kolommen, double inloop = 0.0, std::size_t later = 0)
        : stukken_(std::move(stukken)), kolommen_(kolommen), inloop_(inloop * SR), later_(later)
    {
        fase_ = stukken_.empty() ? 0.0 : stukken_[0].fase;
    }

    // Fills up to BLOK frames; returns how many (0 at the end).
    std::size_t volgende(std::vector<float>& blok)
    {
        blok.resize(BLOK * kolommen_);
        std::size_t n = 0;
        while (n < BLOK && i_ < stukken_.size()) {
            const Stuk& s = stukken_[i_];
            const auto lengte = static_cast<std::uint64_t>(std::llround(s.seconden * SR));
            if (in_stuk_ == lengte) {
                ++i_;
                in_stuk_ = 0;
                continue;
            }
            double amp = std::pow(10.0, s.dbfs / 20.0);
            if (gespeeld_ < inloop_) amp *= 0.5 - 0.5 * std::cos(std::numbers::pi * gespeeld_ / inloop_);
            ++gespeeld_;
            const float x = static_cast<float>(amp * std::sin(fase_));
            for (int c = 0; c < kolommen_; ++c)
                blok[n * kolommen_ + c] = c > 0 && gespeeld_ <= later_ ? 0.0f : x;
            fase_ = std::fmod(fase_ + 2.0 * std::numbers::pi * s.hz / SR, 2.0 * std::numbers::pi);
            ++in_stuk_;
            ++n;
        }
        return n;
    }

private:
    std::vector<Stuk> stukken_;
    int kolommen_;
    double inloop_;
    double later_;
    double gespeeld_ = 0.0; // frames
    std::size_t i_ = 0;
    std::uint64_t in_stuk_ = 0;
    double fase_ = 0.0;
};

// Feeds the signal through voed() as the capture callback would, with a
// verwerk() after every fourth block as the display cycle would (about 20 ms),
// and calls na_cyclus after each verwerk().
void speel(Luidheid& l, Signaal s, int kolommen, const std::function<void(const Luidheidwaarden&)>& na_cyclus = {})
{
    std::vector<float> blok;
    int blokken = 0;
    std::size_t n;
    while ((n = s.volgende(blok)) > 0) {
        l.voed(blok.data(), n, kolommen);
        if (++blokken % 4 == 0) {
            l.verwerk();
            if (na_cyclus) na_cyclus(l.lees());
        }
    }
    l.verwerk();
    if (na_cyclus) na_cyclus(l.lees());
}

Luidheidwaarden meet(std::vector<Stuk> stukken, int kolommen = 2, bool ware_piek = false, double inloop = 0.0)
{
    Luidheid l;
    EXPECT_TRUE(l.begin(kolommen, SR, ware_piek));
    speel(l, Signaal(std::move(stukken), kolommen, inloop), kolommen);
    EXPECT_EQ(l.verloren_frames(), 0u);
    return l.lees();
}

double waarde(const std::optional<double>& w) { return w.value_or(std::numeric_limits<double>::quiet_NaN()); }

// Steady 1 kHz sines: stereo at a peak of X dBFS reads X LUFS, one column
// (mono, one channel) 3 dB less.
struct Stabiel {
    int kolommen;
    double dbfs;
    double lufs;
};

class LuidheidStabiel : public ::testing::TestWithParam<Stabiel> {};

TEST_P(LuidheidStabiel, MomentaanKortEnGeintegreerd)
{
    const Stabiel g = GetParam();
    const Luidheidwaarden w = meet({{g.dbfs, 10.0}}, g.kolommen);
    EXPECT_NEAR(waarde(w.momentaan), g.lufs, 0.1);
    EXPECT_NEAR(waarde(w.kort), g.lufs, 0.1);
    EXPECT_NEAR(waarde(w.geintegreerd), g.lufs, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sinussen, LuidheidStabiel,
                         ::testing::Values(Stabiel{2, -20.0, -20.0}, Stabiel{2, -23.0, -23.0}, Stabiel{2, -26.0, -26.0},
                                           Stabiel{2, -33.0, -33.0}, Stabiel{2, -40.0, -40.0},
                                           Stabiel{1, -20.0, -23.0}));

// The EBU's integrated-loudness sequences: each reads -23.0 LUFS.
TEST(Luidheid, GeintegreerdeReeksen)
{
    const std::vector<std::vector<Stuk>> reeksen = {
        {{-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}},
        {{-72.0, 10.0}, {-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}, {-72.0, 10.0}},
        {{-26.0, 20.0}, {-20.0, 20.1}, {-26.0, 20.0}},
    };
    for (std::size_t i = 0; i < reeksen.size(); ++i)
        EXPECT_NEAR(waarde(meet(reeksen[i]).geintegreerd), -23.0, 0.1) << "reeks " << i;
}

// The short-term window is 3 s: with a 3 s pattern of 1.34 s at -20 dBFS and
// 1.66 s at -30 dBFS every reading once the window is full is -23.0.
TEST(Luidheid, KortVensterIsDrieSeconden)
{
    std::vector<Stuk> stukken;
    for (int i = 0; i < 10; ++i) {
        stukken.push_back({-20.0, 1.34});
        stukken.push_back({-30.0, 1.66});
    }
    Luidheid l;
    l.begin(2, SR);
    double laagste = 0.0, hoogste = -100.0;
    speel(l, Signaal(stukken, 2), 2, [&](const Luidheidwaarden& w) {
        if (!w.kort) return;
        laagste = std::min(laagste, *w.kort);
        hoogste = std::max(hoogste, *w.kort);
    });
    EXPECT_NEAR(laagste, -23.0, 0.1);
    EXPECT_NEAR(hoogste, -23.0, 0.1);
}

// The momentary window is 400 ms: bursts of 0.18 s at -20 dBFS between
// 2.22 s at -30 dBFS peak at -23.0.
TEST(Luidheid, MomentaanVensterIs400ms)
{
    std::vector<Stuk> stukken;
    for (int i = 0; i < 10; ++i) {
        stukken.push_back({-20.0, 0.18});
        stukken.push_back({-30.0, 2.22});
    }
    Luidheid l;
    l.begin(2, SR);
    double hoogste = -100.0;
    speel(l, Signaal(stukken, 2), 2, [&](const Luidheidwaarden& w) {
        if (w.momentaan) hoogste = std::max(hoogste, *w.momentaan);
    });
    EXPECT_NEAR(hoogste, -23.0, 0.1);
}

// The EBU's loudness-range sequences of 20 s steps.
TEST(Luidheid, Bereik)
{
    struct Geval {
        std::vector<double> niveaus;
        double lu;
    };
    const std::vector<Geval> gevallen = {
        {{-20.0, -30.0}, 10.0},
        {{-20.0, -15.0}, 5.0},
        {{-40.0, -20.0}, 20.0},
        {{-50.0, -35.0, -20.0, -35.0, -50.0}, 15.0},
    };
    for (const Geval& g : gevallen) {
        std::vector<Stuk> stukken;
        for (double n : g.niveaus)
            stukken.push_back({n, 20.0});
        EXPECT_NEAR(waarde(meet(stukken).bereik), g.lu, 1.0) << g.niveaus.front() << " .. " << g.niveaus.back();
    }
}

// The EBU's true-peak sines at a quarter, a sixth and an eighth of the sample
// rate, most with phases that put no sample on the crest (the last one's
// samples reach 0 dBFS while the sine peaks at +3 dB); allowed -0.4 .. +0.2 dB.
// They fade in over 10 ms: a sine that starts with a jump rings in the
// oversampling filter and reads up to 0.7 dB high.
TEST(Luidheid, WarePiek)
{
    struct Geval {
        double dbfs; // of the sine itself, not of its samples
        double hz;
        double fase_graden;
        double dbtp;
    };
    const std::vector<Geval> gevallen = {
        {-6.0, SR / 4, 0.0, -6.0},
        {-6.0, SR / 4, 45.0, -6.0},
        {-6.0, SR / 6, 60.0, -6.0},
        {-6.0, SR / 8, 67.5, -6.0},
        {20.0 * std::log10(std::sqrt(2.0)), SR / 4, 45.0, 3.0},
    };
    for (const Geval& g : gevallen) {
        const double tp =
            waarde(meet({{g.dbfs, 1.0, g.hz, g.fase_graden * std::numbers::pi / 180.0}}, 2, true, 0.01).ware_piek);
        EXPECT_GE(tp, g.dbtp - 0.4) << g.hz << " Hz, " << g.fase_graden << " graden";
        EXPECT_LE(tp, g.dbtp + 0.2) << g.hz << " Hz, " << g.fase_graden << " graden";
    }
    EXPECT_FALSE(meet({{-6.0, 1.0}}).ware_piek) << "true peak only when asked for";
}

// Nothing is shown before its window is full, and digital silence gives no
// value at all.
TEST(Luidheid, LeegTotVensterVol)
{
    Luidheid l;
    l.begin(2, SR, true);
    speel(l, Signaal({{-20.0, 0.39}}, 2), 2);
    EXPECT_FALSE(l.lees().momentaan);
    EXPECT_FALSE(l.lees().kort);
    EXPECT_FALSE(l.lees().bereik);
    EXPECT_TRUE(l.lees().ware_piek);
    speel(l, Signaal({{-20.0, 0.02}}, 2), 2);
    EXPECT_NEAR(waarde(l.lees().momentaan), -20.0, 0.1);
    EXPECT_TRUE(l.lees().geintegreerd);
    EXPECT_FALSE(l.lees().kort);
    speel(l, Signaal({{-20.0, 2.6}}, 2), 2);
    EXPECT_NEAR(waarde(l.lees().kort), -20.0, 0.1);
    EXPECT_TRUE(l.lees().bereik);

    // Digital silence after a tone: the momentary and short-term readings
    // go empty, rather than reading the filters' fading state.
    const Luidheidwaarden daarna = meet({{-20.0, 1.0}, {-HUGE_VAL, 3.5}}, 2);
    EXPECT_FALSE(daarna.momentaan) << waarde(daarna.momentaan);
    EXPECT_FALSE(daarna.kort) << waarde(daarna.kort);
    EXPECT_TRUE(daarna.geintegreerd) << "the tone stays integrated";

    const Luidheidwaarden stil = meet({{-HUGE_VAL, 5.0}}, 2, true);
    EXPECT_FALSE(stil.momentaan);
    EXPECT_FALSE(stil.kort);
    EXPECT_FALSE(stil.geintegreerd);
    EXPECT_FALSE(stil.bereik);
    EXPECT_FALSE(stil.ware_piek);
}

// wis() starts the integration over: its values are gone at once, audio still
// queued is dropped, and the new integration and true peak know nothing of
// what came before, while the momentary and short-term readings carry on.
TEST(Luidheid, WisBegintOpnieuw)
{
    Luidheid l;
    l.begin(2, SR, true);
    speel(l, Signaal({{-10.0, 5.0}}, 2), 2);
    Signaal luid({{-10.0, 0.5}}, 2);
    std::vector<float> blok;
    while (std::size_t n = luid.volgende(blok))
        l.voed(blok.data(), n, 2); // queued, never processed
    l.wis();
    EXPECT_FALSE(l.lees().geintegreerd);
    EXPECT_FALSE(l.lees().bereik);
    EXPECT_FALSE(l.lees().ware_piek);
    EXPECT_NEAR(waarde(l.lees().kort), -10.0, 0.1);
    speel(l, Signaal({{-30.0, 0.5}}, 2), 2);
    EXPECT_NEAR(waarde(l.lees().momentaan), -30.0, 0.1);
    EXPECT_GT(waarde(l.lees().kort), -20.0) << "the short-term window still holds the loud part";
    EXPECT_FALSE(l.lees().bereik);
    speel(l, Signaal({{-30.0, 4.5}}, 2), 2);
    EXPECT_NEAR(waarde(l.lees().geintegreerd), -30.0, 0.1);
    EXPECT_NEAR(waarde(l.lees().momentaan), -30.0, 0.1);
    EXPECT_NEAR(waarde(l.lees().ware_piek), -30.0, 0.2);
}

// A restart meets the input in mid-wave. The readings of a steady tone stay
// exact across it: the integrated loudness to the readout's last digit (no
// bin-centre rounding), and the true peak without the ringing of a jump from
// silence.
TEST(Luidheid, HerstartMiddenInEenToon)
{
    Luidheid l;
    l.begin(2, SR, true);
    // Starts at its crest; 2 s are whole cycles, so the second part goes on
    // where the first ends.
    speel(l, Signaal({{-23.0, 2.0, 1000.0, std::numbers::pi / 2}}, 2), 2);
    EXPECT_EQ(luid_tekst(l.lees().geintegreerd), "-23.0");
    EXPECT_NEAR(waarde(l.lees().geintegreerd), -23.0, 0.01) << "not the centre of its 0.1 LU bin, -22.95";
    EXPECT_NEAR(waarde(l.lees().ware_piek), -23.0, 0.02);
    l.wis();
    speel(l, Signaal({{-23.0, 5.0, 1000.0, std::numbers::pi / 2}}, 2), 2);
    for (const auto& w : {l.lees().momentaan, l.lees().kort, l.lees().geintegreerd})
        EXPECT_EQ(luid_tekst(w), "-23.0");
    EXPECT_NEAR(waarde(l.lees().ware_piek), -23.0, 0.02);
    EXPECT_EQ(luid_tekst(l.lees().bereik), "  0.0");
}

// A stream starts before its ports are connected: digital silence, then the
// input in mid-wave, and its ports are connected one after the other, so the
// second channel may come in a block or more after the first. The true peak
// reads the sine's own from the first second, whatever the lead-in, the
// phase of the jump and the second channel's lag (a jump at the crest rang to
// -22.0 dBTP; a second channel that came in a block late, unfaded, to -22.8).
TEST(Luidheid, StilteVoorDeToon)
{
    for (const double stil : {0.0, 0.002, 256 / SR, 0.5}) {
        for (const double graden : {0.0, 60.0, 90.0, 135.0, 240.0, 270.0}) {
            for (const std::size_t later : {0ul, 16ul, 256ul, 4800ul}) {
                // The phase runs on through the silence, so start it back by that much.
                const double fase =
                    graden * std::numbers::pi / 180.0 - 2.0 * std::numbers::pi * 1000.0 * std::round(stil * SR) / SR;
                Luidheid l;
                l.begin(2, SR, true);
                speel(l, Signaal({{-HUGE_VAL, stil, 1000.0, fase}, {-23.0, 1.0}}, 2, 0.0, later), 2);
                EXPECT_NEAR(waarde(l.lees().ware_piek), -23.0, 0.05)
                    << stil << " s stil, " << graden << " graden, " << later << " frames later";
            }
        }
    }
}

// A channel silent for longer than half a second after the others came in
// is taken as it comes: its jump is the input's own and shows in the true
// peak.
TEST(Luidheid, LaatKanaalKomtBinnenZoalsHetIs)
{
    Luidheid l;
    l.begin(2, SR, true);
    // The second channel jumps in 0.6 s (whole cycles) after the first, at the crest.
    speel(l, Signaal({{-23.0, 1.0, 1000.0, std::numbers::pi / 2}}, 2, 0.0, 28800), 2);
    EXPECT_GT(waarde(l.lees().ware_piek), -22.9);
}

// After a gap the same measurement goes on with a new stream: the tone that
// broke off at its crest and the silence before the new stream's ports are
// connected do not ring in the true peak.
TEST(Luidheid, HervatNaEenGat)
{
    for (const double graden : {90.0, 240.0}) {
        const double fase = graden * std::numbers::pi / 180.0;
        Luidheid l;
        l.begin(2, SR, true);
        // 1.25 s of whole cycles, so the tone stops where it started, at the crest.
        speel(l, Signaal({{-23.0, 1.25, 1000.0, fase}}, 2, 0.01), 2);
        ASSERT_TRUE(l.hervat(SR));
        // 10 ms (whole cycles) of silence, then the first channel, and the
        // second a block after it.
        speel(l, Signaal({{-HUGE_VAL, 0.01, 1000.0, fase}, {-23.0, 1.0}}, 2, 0.0, 480 + 256), 2);
        EXPECT_NEAR(waarde(l.lees().ware_piek), -23.0, 0.05) << graden << " graden";
    }
}

TEST(Luidheid, WeigertVerkeerdeInvoer)
{
    Luidheid l;
    EXPECT_FALSE(l.begin(3, SR, false, {Kanaalrol::voor, Kanaalrol::voor}));
    EXPECT_FALSE(l.begin(2, SR, false, {Kanaalrol::lfe, Kanaalrol::buiten}));
    EXPECT_FALSE(l.begin(KANALEN_MAX + 1, SR));
    EXPECT_EQ(l.gemeten_kanalen(), 0);
    EXPECT_FALSE(l.begin(0, SR));
    EXPECT_FALSE(l.begin(2, 0.0));
    EXPECT_FALSE(l.begin(2, std::numeric_limits<double>::quiet_NaN()));
    // A refused stream measures nothing, and neither does a block whose
    // column count differs from the stream's.
    speel(l, Signaal({{-20.0, 1.0}}, 2), 2);
    EXPECT_FALSE(l.lees().momentaan);
    ASSERT_TRUE(l.begin(2, SR));
    speel(l, Signaal({{-20.0, 1.0}}, 1), 1);
    EXPECT_FALSE(l.lees().momentaan);
    EXPECT_FALSE(l.lees().geintegreerd);
}

using enum Kanaalrol;

// Speaker masks as Windows hands them, and streams without one.
struct Indeling {
    std::uint32_t masker;
    int kanalen;
    Kanaalindeling verwacht;
};

class KanaalindelingUitMasker : public ::testing::TestWithParam<Indeling> {};

TEST_P(KanaalindelingUitMasker, Rollen)
{
    const Indeling g = GetParam();
    EXPECT_EQ(indeling_uit_masker(g.masker, g.kanalen), g.verwacht);
}

INSTANTIATE_TEST_SUITE_P(Maskers, KanaalindelingUitMasker,
                         ::testing::Values(
                             // stereo; 5.1 with back or with side speakers; 7.1 surround (0x63f)
                             Indeling{0x3, 2, {voor, voor}}, Indeling{0x3f, 6, {voor, voor, voor, lfe, achter, achter}},
                             Indeling{0x60f, 6, {voor, voor, voor, lfe, zij, zij}},
                             Indeling{0x63f, 8, {voor, voor, voor, lfe, achter, achter, zij, zij}},
                             // the old 7.1 with front left and right of centre; quad; 2.1; 6.1
                             Indeling{0xff, 8, {voor, voor, voor, lfe, achter, achter, voor, voor}},
                             Indeling{0x33, 4, {voor, voor, achter, achter}}, Indeling{0xb, 3, {voor, voor, lfe}},
                             Indeling{0x70f, 7, {voor, voor, voor, lfe, achtermidden, zij, zij}},
                             // a top speaker, and columns beyond the mask's speakers, are left out
                             Indeling{0x1003, 3, {voor, voor, buiten}}, Indeling{0x3, 4, {voor, voor, buiten, buiten}},
                             // no mask (a microphone array): the standard orders
                             Indeling{0, 4, {voor, voor, zij, zij}}, Indeling{0, 6, {voor, voor, voor, lfe, zij, zij}},
                             Indeling{0, 8, {voor, voor, voor, lfe, achter, achter, zij, zij}},
                             Indeling{
                                 0, 10, {voor, voor, buiten, buiten, buiten, buiten, buiten, buiten, buiten, buiten}},
                             Indeling{0, 1, {voor}}, Indeling{0, 0, {}}));

// Each column its own steady 1 kHz sine (peak in dBFS; -inf for silence),
// through the display cycle's path.
Luidheidwaarden meet_kolommen(const std::vector<double>& dbfs, Kanaalindeling indeling = {}, double seconden = 10.0)
{
    const int k = static_cast<int>(dbfs.size());
    Luidheid l;
    EXPECT_TRUE(l.begin(k, SR, true, std::move(indeling)));
    std::vector<float> blok(BLOK * dbfs.size());
    double fase = 0.0;
    const auto blokken = static_cast<int>(seconden * SR / BLOK);
    for (int b = 0; b < blokken; ++b) {
        for (std::size_t f = 0; f < BLOK; ++f) {
            const double x = std::sin(fase);
            fase = std::fmod(fase + 2.0 * std::numbers::pi * 1000.0 / SR, 2.0 * std::numbers::pi);
            for (std::size_t c = 0; c < dbfs.size(); ++c)
                blok[f * dbfs.size() + c] = static_cast<float>(std::pow(10.0, dbfs[c] / 20.0) * x);
        }
        l.voed(blok.data(), BLOK, k);
        if (b % 4 == 3) l.verwerk();
    }
    l.verwerk();
    return l.lees();
}

// The EBU's multichannel cases (Tech 3341): every set reads -23.0 LUFS; the
// side surrounds weigh 1.41, as does the back pair of a layout without side
// channels (5.1's surrounds, which hosts often call back); 7.1's back
// surrounds and a back centre weigh 1.0 (a -23 dBFS sine on one channel
// reads -26.0 at 1.0, -24.5 at 1.41); the LFE not at all, whatever plays on
// it.
struct Meerkanaals {
    const char* naam;
    std::vector<double> dbfs;
    Kanaalindeling indeling;
    double lufs;
};

class LuidheidMeerkanaals : public ::testing::TestWithParam<Meerkanaals> {};

TEST_P(LuidheidMeerkanaals, Geintegreerd)
{
    const Meerkanaals& g = GetParam();
    const Luidheidwaarden w = meet_kolommen(g.dbfs, g.indeling);
    EXPECT_NEAR(waarde(w.geintegreerd), g.lufs, 0.1) << g.naam;
    EXPECT_NEAR(waarde(w.kort), g.lufs, 0.1) << g.naam;
}

constexpr double STIL = -HUGE_VAL;

INSTANTIATE_TEST_SUITE_P(
    Sets, LuidheidMeerkanaals,
    ::testing::Values(
        Meerkanaals{"5.0 in vijf kolommen", {-28.0, -28.0, -24.0, -30.0, -30.0}, {}, -23.0},
        Meerkanaals{"5.0 in een 5.1-stroom", {-28.0, -28.0, -24.0, STIL, -30.0, -30.0}, {}, -23.0},
        Meerkanaals{"5.1 met een luide LFE", {-28.0, -28.0, -24.0, -6.0, -30.0, -30.0}, {}, -23.0},
        Meerkanaals{"7.1, 5.0 op de zijkanalen", {-28.0, -28.0, -24.0, -6.0, STIL, STIL, -30.0, -30.0}, {}, -23.0},
        Meerkanaals{"7.1, alleen een zijkanaal", {STIL, STIL, STIL, STIL, STIL, STIL, -23.0, STIL}, {}, -24.5},
        Meerkanaals{"7.1, alleen een achterkanaal", {STIL, STIL, STIL, STIL, -23.0, STIL, STIL, STIL}, {}, -26.0},
        Meerkanaals{"7.1 uit een masker, alleen achter",
                    {STIL, STIL, STIL, STIL, STIL, -23.0, STIL, STIL},
                    indeling_uit_masker(0x63f, 8),
                    -26.0},
        Meerkanaals{"6.1, alleen achtermidden", {STIL, STIL, STIL, STIL, -23.0, STIL, STIL}, {}, -26.0},
        Meerkanaals{"5.1 met achterluidsprekers uit een masker",
                    {-28.0, -28.0, -24.0, -6.0, -30.0, -30.0},
                    indeling_uit_masker(0x3f, 6),
                    -23.0},
        Meerkanaals{"5.1 met zijluidsprekers uit een masker",
                    {-28.0, -28.0, -24.0, -6.0, -30.0, -30.0},
                    indeling_uit_masker(0x60f, 6),
                    -23.0},
        Meerkanaals{"alleen surround", {STIL, STIL, STIL, STIL, -23.0, STIL}, {}, -24.5},
        Meerkanaals{"tien kolommen: de eerste twee",
                    {-23.0, -23.0, -6.0, -6.0, -6.0, -6.0, -6.0, -6.0, -6.0, -6.0},
                    {},
                    -23.0}));

TEST(Luidheid, TeltDeKanalenDieMeetellen)
{
    Luidheid l;
    ASSERT_TRUE(l.begin(6, SR));
    EXPECT_EQ(l.gemeten_kanalen(), 5);
    ASSERT_TRUE(l.begin(8, SR, false, indeling_uit_masker(0x63f, 8)));
    EXPECT_EQ(l.gemeten_kanalen(), 7);
    ASSERT_TRUE(l.begin(2, SR));
    EXPECT_EQ(l.gemeten_kanalen(), 2);
    // The true peak covers the LFE as well.
    const Luidheidwaarden w = meet_kolommen({-28.0, -28.0, -24.0, -6.0, -30.0, -30.0}, {}, 2.0);
    EXPECT_NEAR(waarde(w.ware_piek), -6.0, 0.1);
}

struct Ebur128Vrijgever {
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

// A programme-like signal (noise per channel, its level stepping every few
// seconds across the gates, digital silence in between) reads what
// libebur128 reads: momentary and short-term loudness and the range to
// within rounding, the integrated loudness to within its gate's bin (it is
// gated here from exact energies). For stereo, 5.1 with its LFE left out and
// its surrounds weighed 1.41, and a mono stream at 44.1 kHz.
TEST(Luidheid, LeestWatLibebur128Leest)
{
    struct Geval {
        int kanalen;
        double sr;
    };
    for (const Geval g : {Geval{2, 48000.0}, Geval{6, 48000.0}, Geval{1, 44100.0}}) {
        const auto k = static_cast<std::size_t>(g.kanalen);
        const auto sr = static_cast<unsigned long>(g.sr);
        std::unique_ptr<ebur128_state, Ebur128Vrijgever> st(ebur128_init(
            static_cast<unsigned>(g.kanalen), sr, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA));
        ASSERT_TRUE(st);
        if (g.kanalen == 6) ebur128_set_channel(st.get(), 3, EBUR128_UNUSED);
        Luidheid l;
        ASSERT_TRUE(l.begin(g.kanalen, g.sr));
        std::mt19937 toeval(3342);
        std::normal_distribution<float> ruis(0.0f, 1.0f);
        const std::vector<double> niveaus = {-20.0, -31.0, -26.0, -200.0, -45.0, -18.0, -38.0, -24.0, -29.0};
        const std::size_t per_niveau = sr * 4 + sr / 3; // not on the 100 ms grid
        std::vector<float> blok(BLOK * k);
        for (std::size_t f = 0; f < niveaus.size() * per_niveau; f += BLOK) {
            for (std::size_t i = 0; i < BLOK; ++i) {
                const double niveau = niveaus[std::min((f + i) / per_niveau, niveaus.size() - 1)];
                for (std::size_t c = 0; c < k; ++c)
                    blok[i * k + c] = static_cast<float>(std::pow(10.0, niveau / 20.0) * 0.25) * ruis(toeval);
            }
            ebur128_add_frames_float(st.get(), blok.data(), BLOK);
            l.voed(blok.data(), BLOK, g.kanalen);
            l.verwerk();
        }
        // Silence up to the next line of the 100 ms grid, where momentary and
        // short-term loudness are read.
        const std::size_t honderd_ms = (sr + 5) / 10;
        const std::size_t gespeeld = (niveaus.size() * per_niveau + BLOK - 1) / BLOK * BLOK;
        const std::size_t rest = honderd_ms - gespeeld % honderd_ms;
        std::fill(blok.begin(), blok.end(), 0.0f);
        for (std::size_t f = 0; f < rest; f += BLOK) {
            const std::size_t n = std::min(BLOK, rest - f);
            ebur128_add_frames_float(st.get(), blok.data(), n);
            l.voed(blok.data(), n, g.kanalen);
            l.verwerk();
        }
        double m = 0.0, s = 0.0, i = 0.0, lra = 0.0;
        ebur128_loudness_momentary(st.get(), &m);
        ebur128_loudness_shortterm(st.get(), &s);
        ebur128_loudness_global(st.get(), &i);
        ebur128_loudness_range(st.get(), &lra);
        const Luidheidwaarden& w = l.lees();
        EXPECT_NEAR(waarde(w.momentaan), m, 1e-6) << g.kanalen << " kanalen";
        EXPECT_NEAR(waarde(w.kort), s, 1e-6) << g.kanalen << " kanalen";
        EXPECT_NEAR(waarde(w.geintegreerd), i, 0.02) << g.kanalen << " kanalen";
        EXPECT_NEAR(waarde(w.bereik), lra, 0.05) << g.kanalen << " kanalen";
        EXPECT_GT(lra, 5.0) << "the signal has a range to measure";
    }
}

// A full ring drops what does not fit and counts it; more than the ring holds
// between two cycles is lost, not blocked on.
TEST(Luidheid, VolleRingVerliestFrames)
{
    Luidheid l;
    l.begin(1, SR);
    std::vector<float> blok(BLOK, 0.1f);
    const std::size_t blokken = static_cast<std::size_t>(SR * LUID_RING_S) / BLOK + 10;
    for (std::size_t i = 0; i < blokken; ++i)
        l.voed(blok.data(), BLOK, 1);
    EXPECT_EQ(l.verloren_frames(), blokken * BLOK - static_cast<std::size_t>(SR * LUID_RING_S));
}

TEST(Ringbuffer, VolgordeBlijftOverDeRand)
{
    Ringbuffer r;
    r.maak(10);
    std::vector<float> gelezen;
    auto lees = [&](const float* p, std::size_t n) { gelezen.insert(gelezen.end(), p, p + n); };
    float volgende = 0.0f;
    for (int ronde = 0; ronde < 5; ++ronde) {
        std::vector<float> in(7);
        for (float& x : in)
            x = volgende++;
        EXPECT_EQ(r.schrijf(in.data(), in.size()), 7u);
        EXPECT_EQ(r.lees(lees), 7u);
    }
    ASSERT_EQ(gelezen.size(), 35u);
    for (std::size_t i = 0; i < gelezen.size(); ++i)
        EXPECT_EQ(gelezen[i], static_cast<float>(i));
}

TEST(Ringbuffer, VolLatenVallenEnTellen)
{
    Ringbuffer r;
    r.maak(10);
    const std::vector<float> in = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(r.schrijf(in.data(), 6, 2), 6u);
    // 4 places are left; of 8 samples in frames of 3 only one frame fits.
    EXPECT_EQ(r.schrijf(in.data(), 6, 3), 3u);
    EXPECT_EQ(r.verloren(), 3u);
    EXPECT_EQ(r.vrij(), 1u);
    std::vector<float> gelezen;
    r.lees([&](const float* p, std::size_t n) { gelezen.insert(gelezen.end(), p, p + n); });
    EXPECT_EQ(gelezen, (std::vector<float>{1, 2, 3, 4, 5, 6, 1, 2, 3}));
    r.schrijf(in.data(), 4);
    r.leeg();
    EXPECT_EQ(r.lees([](const float*, std::size_t) {}), 0u);
    EXPECT_EQ(r.vrij(), 10u);
}

// The producer and the consumer on two threads (a ThreadSanitizer build
// checks the handover): every sample arrives once, in order.
TEST(Ringbuffer, TweeDraden)
{
    Ringbuffer r;
    r.maak(1000);
    constexpr std::uint32_t N = 1u << 20; // floats hold every whole number up to 2^24
    std::thread producent([&] {
        std::vector<float> stuk(97);
        std::uint32_t volgende = 0;
        while (volgende < N) {
            const std::size_t n = std::min<std::size_t>(stuk.size(), N - volgende);
            for (std::size_t i = 0; i < n; ++i)
                stuk[i] = static_cast<float>(volgende + i);
            if (r.vrij() < n) {
                std::this_thread::yield();
                continue;
            }
            volgende += static_cast<std::uint32_t>(r.schrijf(stuk.data(), n));
        }
    });
    std::uint32_t verwacht = 0;
    bool op_volgorde = true;
    while (verwacht < N) {
        r.lees([&](const float* p, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                op_volgorde = op_volgorde && p[i] == static_cast<float>(verwacht++);
        });
    }
    producent.join();
    EXPECT_TRUE(op_volgorde);
    EXPECT_EQ(r.verloren(), 0u);
}

// voed() on one thread while verwerk(), lees() run on another, as in the
// program. After every 40 blocks the producer waits until a cycle that began
// after them has finished, so the ring never holds more than 80 blocks and
// nothing is lost however the threads are scheduled.
TEST(Luidheid, VoedEnVerwerkOpTweeDraden)
{
    Luidheid l;
    l.begin(2, SR);
    std::atomic<int> cycli{0};
    std::atomic<bool> klaar{false};
    std::thread callback([&] {
        Signaal s({{-20.0, 6.0}}, 2);
        std::vector<float> blok;
        int i = 0;
        while (std::size_t n = s.volgende(blok)) {
            if (++i % 40 == 0) {
                const int nu = cycli.load();
                while (cycli.load() < nu + 2)
                    std::this_thread::yield();
            }
            l.voed(blok.data(), n, 2);
        }
        klaar = true;
    });
    int gelezen = 0;
    while (!klaar) {
        l.verwerk();
        if (l.lees().momentaan) ++gelezen;
        ++cycli;
    }
    callback.join();
    l.verwerk();
    EXPECT_EQ(l.verloren_frames(), 0u);
    EXPECT_LE(gelezen, cycli.load());
    EXPECT_NEAR(waarde(l.lees().momentaan), -20.0, 0.1);
    EXPECT_NEAR(waarde(l.lees().geintegreerd), -20.0, 0.1);
}

TEST(LuidTekst, VijfBreedMetPunt)
{
    struct Geval {
        std::optional<double> waarde;
        const char* tekst;
    };
    const Geval gevallen[] = {
        {-23.04, "-23.0"},  {-9.96, "-10.0"},
        {-5.0, " -5.0"},    {3.01, "  3.0"},
        {-0.04, "  0.0"},   {12.345, " 12.3"},
        {-123.4, "-123.4"}, {std::nullopt, "  -"},
        {-HUGE_VAL, "  -"}, {std::numeric_limits<double>::quiet_NaN(), "  -"},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(luid_tekst(g.waarde), g.tekst);
}

// Momentary and short-term loudness stop at the absolute gate, as a level
// readout stops at its scale's bottom.
TEST(LuidTekst, MetVloer)
{
    struct Geval {
        std::optional<double> lufs;
        const char* tekst;
    };
    const Geval gevallen[] = {
        {-23.04, "-23.0"}, {-69.96, "-70.0"},     {-70.0, "<-70"},    {-70.04, "<-70"},
        {-137.7, "<-70"},  {std::nullopt, "  -"}, {-HUGE_VAL, "  -"},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(luid_tekst_met_vloer(g.lufs), g.tekst);
}

} // namespace
