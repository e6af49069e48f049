// Loudness targets: the standards' figures, a target of the user's own held
// within bounds, the start choice with its message, and what shows red.
#include <gtest/gtest.h>

#include <cmath>

#include "metering/doel.h"

namespace {

TEST(Doel, Standaarden)
{
    const std::vector<Doel> verwacht{
        {"EBU R128", -23.0, 1.0, -1.0},
        {"ATSC A/85", -24.0, 2.0, -2.0},
        {"streaming", -14.0, 1.0, -1.0},
        {"podcast", -16.0, 1.0, -1.0},
    };
    EXPECT_EQ(standaard_doelen(), verwacht);
    EXPECT_EQ(zoek_doel("podcast"), verwacht[3]);
    EXPECT_EQ(zoek_doel("Podcast"), std::nullopt);
}

TEST(Doel, KeuzeBijDeStart)
{
    const auto nan = std::nan("");
    const struct {
        std::optional<std::string> naam;
        std::optional<double> lufs, plafond;
        std::size_t aantal, gekozen;
        std::string melding;
    } gevallen[] = {
        {{}, {}, {}, 4, 0, ""},
        {"podcast", {}, {}, 4, 3, ""},
        {"eigen", -18.0, -2.0, 5, 4, ""},
        {"EBU R128", -40.0, -12.0, 5, 0, ""},
        {"eigen", -5.0, 0.0, 5, 4, ""},
        {"eigen", -50.0, -1.0, 4, 0,
         "eigen_doel_lufs moet een getal van -40 tot -5 zijn; geen eigen doel, EBU R128 geldt"},
        {"streaming", -4.9, -1.0, 4, 2, "eigen_doel_lufs moet een getal van -40 tot -5 zijn; geen eigen doel"},
        {"eigen", -18.0, 0.5, 4, 0,
         "eigen_plafond_dbtp moet een getal van -12 tot 0 zijn; geen eigen doel, EBU R128 geldt"},
        {{}, -18.0, {}, 4, 0, "eigen_plafond_dbtp moet een getal van -12 tot 0 zijn; geen eigen doel"},
        {{}, nan, -1.0, 4, 0, "eigen_doel_lufs moet een getal van -40 tot -5 zijn; geen eigen doel"},
        {"R128", {}, {}, 4, 0, "doel \"R128\" onbekend, EBU R128 geldt"},
        {"eigen", {}, {}, 4, 0, "doel \"eigen\" onbekend, EBU R128 geldt"},
    };
    for (const auto& g : gevallen) {
        const Doelkeuze k = kies_doelen(g.naam, g.lufs, g.plafond);
        const std::string wat = g.naam.value_or("-") + " " + std::to_string(g.lufs.value_or(0.0));
        EXPECT_EQ(k.doelen.size(), g.aantal) << wat;
        EXPECT_EQ(k.gekozen, g.gekozen) << wat;
        EXPECT_EQ(k.melding, g.melding) << wat;
    }
    EXPECT_EQ(kies_doelen("eigen", -18.5, -2.0).doelen.back(), (Doel{"eigen", -18.5, 1.0, -2.0}));
}

TEST(Doel, RoodEnTolerantie)
{
    const Doel ebu = standaard_doelen()[0];
    const Doel atsc = standaard_doelen()[1];
    EXPECT_FALSE(boven_doel(ebu, -22.0));
    EXPECT_FALSE(boven_doel(ebu, -21.99)) << "shows -22.0";
    EXPECT_TRUE(boven_doel(ebu, -21.94));
    EXPECT_FALSE(boven_doel(ebu, std::nullopt));
    EXPECT_TRUE(boven_doel(atsc, -22.9));
    EXPECT_TRUE(boven_plafond(ebu, -1.01)) << "shows -1.0";
    EXPECT_FALSE(boven_plafond(ebu, -1.06));
    EXPECT_TRUE(boven_plafond(ebu, -1.0));
    EXPECT_FALSE(boven_plafond(atsc, std::nullopt));
    EXPECT_TRUE(boven_plafond(atsc, -2.0));
    EXPECT_TRUE(binnen_tolerantie(ebu, -22.0));
    EXPECT_TRUE(binnen_tolerantie(ebu, -24.0));
    EXPECT_TRUE(binnen_tolerantie(ebu, -24.01)) << "shows -24.0";
    EXPECT_TRUE(binnen_tolerantie(ebu, -21.96)) << "shows -22.0";
    EXPECT_FALSE(binnen_tolerantie(ebu, -24.05)) << "shows -24.1";
    EXPECT_TRUE(binnen_tolerantie(Doel{"eigen", -18.3, 1.0, -2.0}, -19.3));
    EXPECT_FALSE(onder_band(Doel{"eigen", -18.3, 1.0, -2.0}, -19.3));
    EXPECT_FALSE(onder_band(ebu, -24.04));
    EXPECT_TRUE(onder_band(ebu, -24.06));
    EXPECT_TRUE(binnen_tolerantie(atsc, -26.0));
    EXPECT_FALSE(binnen_tolerantie(atsc, -21.9));
}

} // namespace
