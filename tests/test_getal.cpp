// Numbers as the program prints and reads them, the same in every locale
// (this binary also runs under a Dutch locale with a decimal comma).
#include <gtest/gtest.h>

#include <optional>

#include "metering/getal.h"

namespace {

TEST(Getal, VastGetal)
{
    struct Geval {
        double w;
        int decimalen, breedte;
        bool plus;
        const char* tekst;
    };
    const Geval gevallen[] = {
        {-2.25, 1, 5, false, " -2.2"},
        {1.25, 1, 5, false, "  1.2"},
        {-12.96, 1, 5, false, "-13.0"},
        {123456.7, 1, 5, false, "123456.7"},
        {-0.0, 0, 0, true, "+0"},
        {0.0, 0, 0, true, "+0"},
        {3.0, 0, 0, true, "+3"},
        {48000.0, 0, 0, false, "48000"},
        {44100.5, 1, 0, false, "44100.5"},
        {1e30, 0, 0, false, "1000000000000000019884624838656"},
        // A full-scale sine's peak, a hair below 0 dB, and a -0.0 read nowhere as negative.
        {-0.0004, 1, 5, false, "  0.0"},
        {-0.04, 1, 0, true, "+0.0"},
        {-0.0, 1, 0, false, "0.0"},
        {-0.06, 1, 0, false, "-0.1"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(vast_getal(g.w, g.decimalen, g.breedte, g.plus), g.tekst) << g.w;
}

TEST(Getal, KortGetalZoalsProcentG)
{
    const std::pair<double, const char*> gevallen[] = {
        {-18.5, "-18.5"}, {-9.0, "-9"}, {0.1, "0.1"}, {1e-5, "1e-05"}, {1234567.0, "1.23457e+06"}, {-0.25, "-0.25"},
    };
    for (const auto& [w, tekst] : gevallen)
        EXPECT_EQ(kort_getal(w), tekst) << w;
}

TEST(Getal, LeesHeelGetalIsAltijdDecimaal)
{
    const std::pair<const char*, std::optional<int>> gevallen[] = {
        {"010", 10}, {"08", 8},  {"0", 0},   {"-1", -1},   {"0x10", {}},        {"1.5", {}},
        {"", {}},    {" 1", {}}, {"1 ", {}}, {"twee", {}}, {"99999999999", {}},
    };
    for (const auto& [tekst, w] : gevallen)
        EXPECT_EQ(lees_heel_getal(tekst), w) << tekst;
}

} // namespace
