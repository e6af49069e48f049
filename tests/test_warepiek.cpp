// The true peak against references computed here: the signal interpolated
// by long linear-phase filters (1024 taps, sidelobes 120 dB down) evaluated
// at 16 points between every two samples near the peak: what a resampler of
// the highest quality to 768 kHz reads. The cases are those where a short
// interpolator reads low: pink noise driven into clipping (a loud master's
// overs) and sines near 20 kHz that fade in and out. Such long filters still
// differ in where they cut below the Nyquist frequency, and on a signal that
// is loud right up to it that moves the reading: the references cut at 95 %,
// 97.5 % and 100 % of it. Where they agree to 0.1 dB, the meter reads within
// 0.1 dB of the middle one; where they do not, within 0.1 dB of their span.
// And the measurement does not depend on how the stream is cut into pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "metering/warepiek.h"

namespace {

double db(double x) { return 20.0 * std::log10(x); }

double bessel_i0(double x)
{
    double som = 1.0, term = 1.0;
    for (int k = 1; k < 60; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        som += term;
    }
    return som;
}

// The reference's highest magnitude of the mono signal x, with the response
// at half its height at `band` times the Nyquist frequency.
double referentie(const std::vector<float>& x, double band)
{
    constexpr int HALF = 512;     // taps to either side
    constexpr int FASEN = 16;     // points per sample interval
    constexpr double BETA = 12.0; // Kaiser window: sidelobes 120 dB down
    std::vector<std::vector<double>> kern(FASEN, std::vector<double>(2 * HALF));
    for (int p = 1; p < FASEN; ++p)
        for (int t = 0; t < 2 * HALF; ++t) {
            // Tap t reads the sample HALF - 1 - t after the interval's start.
            const double d = static_cast<double>(HALF - 1 - t) + static_cast<double>(p) / FASEN;
            const double a = band * d;
            const double r = d / HALF;
            kern[p][t] = band * std::sin(std::numbers::pi * a) / (std::numbers::pi * a) *
                         bessel_i0(BETA * std::sqrt(std::max(0.0, 1.0 - r * r))) / bessel_i0(BETA);
        }
    const auto n = static_cast<int>(x.size());
    double monster = 0.0;
    for (float v : x)
        monster = std::max(monster, static_cast<double>(std::fabs(v)));
    double hoogste = monster;
    for (int i = 0; i + 1 < n; ++i) {
        // Overs lie beside samples near the peak.
        if (std::max(std::fabs(x[i]), std::fabs(x[i + 1])) < 0.9 * monster) continue;
        // Tap t reads sample i - HALF + 1 + t; those outside the signal are silence.
        const int van = std::max(0, HALF - 1 - i), tot = std::min(2 * HALF, n - i + HALF - 1);
        const float* s = x.data() + (i - HALF + 1);
        for (int p = 1; p < FASEN; ++p) {
            const double* c = kern[static_cast<std::size_t>(p)].data();
            double som = 0.0;
            for (int t = van; t < tot; ++t)
                som += s[t] * c[t];
            hoogste = std::max(hoogste, std::fabs(som));
        }
    }
    return hoogste;
}

// Pink noise (Gaussian white noise through Paul Kellet's filter), driven `db_over` dB
// into clipping and brought down to -3.5 dBFS sample peak, as a loud limited
// master is.
std::vector<float> geklipte_ruis(double db_over, std::size_t n, unsigned zaad)
{
    std::mt19937 toeval(zaad);
    std::normal_distribution<double> wit(0.0, 1.0);
    std::vector<double> y(n);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (double& v : y) {
        const double w = wit(toeval);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        v = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        b6 = w * 0.115926;
    }
    double piek = 0.0;
    for (double v : y)
        piek = std::max(piek, std::fabs(v));
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::clamp(y[i] * std::pow(10.0, db_over / 20.0) / piek, -1.0, 1.0) *
                                  std::pow(10.0, -3.5 / 20.0));
    return x;
}

// A sine at -6 dBFS that fades in and out over 50 ms each (raised cosine).
std::vector<float> sinus(double hz, double sr, std::size_t n)
{
    std::vector<float> x(n);
    const double rand = 0.05 * sr;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        const double f = std::clamp(std::min(t, static_cast<double>(n - 1) - t) / rand, 0.0, 1.0);
        x[i] = static_cast<float>(0.5 * (0.5 - 0.5 * std::cos(std::numbers::pi * f)) *
                                  std::sin(2.0 * std::numbers::pi * hz / sr * t + 0.3));
    }
    return x;
}

double ware_piek(const std::vector<float>& x, unsigned long sr)
{
    Warepiek w;
    w.begin(1, sr);
    w.voed(x.data(), x.size());
    return std::max(w.piek(0), w.monsterpiek(0));
}

TEST(Warepiek, BinnenEenTiendeDecibelVanDeReferentie)
{
    struct Geval {
        std::string naam;
        std::vector<float> x;
        unsigned long sr;
    };
    const std::vector<Geval> gevallen = {
        {"ruis 6 dB geklipt", geklipte_ruis(6.0, 48000, 1), 48000},
        {"ruis 9 dB geklipt", geklipte_ruis(9.0, 48000, 2), 48000},
        {"ruis 12 dB geklipt", geklipte_ruis(12.0, 48000, 3), 48000},
        {"ruis 12 dB geklipt, ander zaad", geklipte_ruis(12.0, 48000, 4), 48000},
        {"ruis 12 dB geklipt, 44,1 kHz", geklipte_ruis(12.0, 44100, 5), 44100},
        {"sinus 19,5 kHz", sinus(19500.0, 48000.0, 12000), 48000},
        {"sinus 20 kHz", sinus(20000.0, 48000.0, 12000), 48000},
        {"sinus 21 kHz", sinus(21000.0, 48000.0, 12000), 48000},
        {"sinus 20 kHz, 44,1 kHz", sinus(20000.0, 44100.0, 11025), 44100},
    };
    for (const Geval& g : gevallen) {
        const double laag = db(referentie(g.x, 0.95)), midden = db(referentie(g.x, 0.975)),
                     hoog = db(referentie(g.x, 1.0));
        const double min = std::min({laag, midden, hoog}), max = std::max({laag, midden, hoog});
        const double piek = db(ware_piek(g.x, g.sr));
        if (max - min <= 0.1) {
            EXPECT_NEAR(piek, midden, 0.1) << g.naam;
        } else {
            EXPECT_GE(piek, min - 0.1) << g.naam << ", references " << min << " .. " << max;
            EXPECT_LE(piek, max + 0.1) << g.naam << ", references " << min << " .. " << max;
        }
        std::printf("%-32s %+.3f dBTP, references %+.3f %+.3f %+.3f\n", g.naam.c_str(), piek, laag, midden, hoog);
    }
}

// Pieces of any size, also across the internal block, read exactly what one
// piece reads; the sample peak is the highest sample; wis starts over; from
// 192 kHz on nothing is interpolated.
TEST(Warepiek, StukkenLezenWatHetGeheelLeest)
{
    std::mt19937 toeval(1770);
    std::uniform_real_distribution<float> ruis(-1.0f, 1.0f);
    for (const unsigned long sr : {44100ul, 48000ul, 96000ul}) {
        for (const int kanalen : {1, 2, 6}) {
            const auto k = static_cast<std::size_t>(kanalen);
            std::vector<float> x(9000 * k);
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] =
                    i % k % 2
                        ? ruis(toeval) * 0.3f
                        : static_cast<float>(0.5 * std::sin(0.5 * std::numbers::pi * static_cast<double>(i / k) + 0.7));
            Warepiek geheel;
            geheel.begin(kanalen, sr);
            geheel.voed(x.data(), x.size() / k);
            Warepiek stukken;
            stukken.begin(kanalen, sr);
            std::size_t gedaan = 0;
            for (const std::size_t stuk : {1ul, 255ul, 1024ul, 3000ul, 7ul, 4713ul}) {
                stukken.voed(x.data() + gedaan * k, stuk);
                gedaan += stuk;
            }
            ASSERT_EQ(gedaan * k, x.size());
            for (int c = 0; c < kanalen; ++c) {
                float monster = 0.0f;
                for (std::size_t i = static_cast<std::size_t>(c); i < x.size(); i += k)
                    monster = std::max(monster, std::fabs(x[i]));
                EXPECT_EQ(stukken.piek(c), geheel.piek(c)) << sr << " Hz, kanaal " << c;
                // The sine, whose samples miss its crest.
                if (c % 2 == 0) {
                    EXPECT_NEAR(stukken.piek(c), 0.5, 0.5 - 0.5 * std::cos(std::numbers::pi / 16)) << sr << " Hz";
                }
                EXPECT_EQ(stukken.monsterpiek(c), monster) << sr << " Hz, kanaal " << c;
            }
            stukken.wis();
            EXPECT_EQ(stukken.piek(0), 0.0);
            EXPECT_EQ(stukken.monsterpiek(0), 0.0);
        }
    }
    Warepiek hoog;
    hoog.begin(1, 192000);
    const std::vector<float> x(100, 0.5f);
    hoog.voed(x.data(), x.size());
    EXPECT_EQ(hoog.piek(0), 0.0);
    EXPECT_EQ(hoog.monsterpiek(0), 0.5f);
}

} // namespace
