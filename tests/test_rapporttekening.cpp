// The report as its reader sees it, for a short and a long run, a pass and a
// fail, a live run and a file, and a long input name: the verdict whole in
// its box, the labels at the graph's edge apart, a time axis with marks, and
// margins around everything.
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

#include "ui/rapporttekening.h"
#include "ui/thema.h"

namespace {

struct Geval {
    const char* naam;
    double seconden;
    double i;         // the integrated loudness, LUFS
    const char* doel; // the target's name
    bool programmatijd;
    std::string ingang;
};

QImage teken(const Geval& g, Historie& h)
{
    for (std::int64_t t = 0; t <= static_cast<std::int64_t>(g.seconden * 1000); t += 100)
        h.stap(t, g.i + std::sin(t / 7000.0), g.i + 2 * std::sin(t / 900.0));
    Rapportgegevens r;
    r.waarden.geintegreerd = g.i;
    r.waarden.bereik = 4.0;
    r.waarden.ware_piek = -2.0;
    r.hoogste_kort = g.i + 1;
    r.doel = *zoek_doel(g.doel);
    r.ingang = g.ingang;
    r.programmatijd = g.programmatijd;
    r.begin_s = g.programmatijd ? 0 : 1'797'468'000;
    r.eind_s = r.begin_s + static_cast<std::int64_t>(g.seconden);
    r.verschuiving_begin = r.verschuiving_eind = 3600;
    return teken_rapport(h, r);
}

bool wit(QRgb p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

// The rows between which a label of that colour lies, in the strip beside the graph.
std::pair<int, int> rijen_van(const QImage& b, const QColor& kleur)
{
    const QRect g = rapport_grafiek();
    int boven = b.height(), onder = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = g.right() + 6; x < g.right() + 130; ++x)
            if (b.pixelColor(x, y) == kleur) {
                boven = std::min(boven, y);
                onder = std::max(onder, y);
            }
    return {boven, onder};
}

TEST(Rapporttekening, LeesbaarBijElkeLengteEnTekst)
{
    const Geval gevallen[] = {
        {"kort, voldoet", 25, -23.1, "EBU R128", false, "2: system (JACK Audio Connection Kit)"},
        {"kort, voldoet niet, labels dicht bij elkaar", 25, -22.6, "ATSC A/85", true, "aflevering.wav"},
        {"lang, voldoet niet", 2 * 3600 + 17, -21.3, "EBU R128", false, "pipewire"},
        {"lang bestand, lange naam", 5400, -16.2, "podcast", true,
         "/home/redactie/uitzendingen/2026/december/" + std::string(180, 'x') + " met een heel lange naam.flac"},
    };
    for (const Geval& g : gevallen) {
        Historie h;
        const QImage b = teken(g, h);
        const QRect g_rect = rapport_grafiek();
        ASSERT_EQ(b.width(), RAPPORT_B) << g.naam;
        ASSERT_GE(b.height(), RAPPORT_H) << g.naam;

        // The verdict's letters keep clear of its box's edges.
        const QRect vak = rapport_oordeel();
        int links = vak.right(), rechts = vak.left();
        for (int y = vak.top(); y <= vak.bottom(); ++y)
            for (int x = vak.left(); x <= vak.right(); ++x)
                if (wit(b.pixel(x, y))) {
                    links = std::min(links, x);
                    rechts = std::max(rechts, x);
                }
        EXPECT_GT(links, vak.left() + 4) << g.naam;
        EXPECT_LT(rechts, vak.right() - 4) << g.naam;
        EXPECT_LT(links, rechts) << g.naam << ": no verdict";

        // The target's label and the integrated loudness's do not overlap.
        const auto doel = rijen_van(b, thema::RAPPORT_DOEL);
        const auto i = rijen_van(b, thema::RAPPORT_I);
        EXPECT_TRUE(doel.second < i.first || i.second < doel.first)
            << g.naam << ": doel " << doel.first << "-" << doel.second << ", I " << i.first << "-" << i.second;

        // At least three marks on the time axis.
        int marken = 0;
        for (int x = g_rect.left() + 1; x < g_rect.right(); ++x)
            marken += b.pixelColor(x, g_rect.bottom() + 3) == thema::RAPPORT_TEKST;
        EXPECT_GE(marken, 3) << g.naam;
        EXPECT_LE(marken, 12) << g.naam;

        // Margins: the last rows and columns are blank.
        for (int y = b.height() - 20; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                ASSERT_TRUE(wit(b.pixel(x, y))) << g.naam << ": " << x << "," << y;
        for (int y = 0; y < b.height(); ++y)
            for (int x = b.width() - 20; x < b.width(); ++x)
                ASSERT_TRUE(wit(b.pixel(x, y))) << g.naam << ": " << x << "," << y;
    }
}

} // namespace
