#include <gtest/gtest.h>

#include <cmath>

#include "metering/decibel.h"
#include "scales/schalen.h"

namespace {

struct MetIngebouwdeSchalen : ::testing::Test {
    // Activates records[naam] as the window does: the shown scale changes
    // only when the record can serve as one; else the reason comes back.
    std::optional<std::string> activeer(const std::string& naam)
    {
        Schalen schalen;
        schalen.voeg_samen(records);
        auto uitkomst = schalen.activeer(naam);
        if (auto* reden = std::get_if<std::string>(&uitkomst)) return *reden;
        s = std::get<Schaal>(std::move(uitkomst));
        return std::nullopt;
    }
    Json records = ingebouwde_schalen();
    Schaal s = std::get<Schaal>(Schalen().activeer("TV broadcast"));
};

TEST_F(MetIngebouwdeSchalen, PlaatsVolgtDeKnikpunten)
{
    const std::pair<double, double> gevallen[] = {
        {-70, 0.0},   {-60, 0.0},    {-55, 0.036}, {-45, 0.122}, {-35, 0.25}, {-25, 0.4475},
        {-20, 0.558}, {-12, 0.7348}, {-9, 0.8011}, {-3, 0.9337}, {0, 1.0},    {3, 1.0},
    };
    for (auto [db, p] : gevallen)
        EXPECT_NEAR(s.plaats(db), p, 1e-9) << db;
}

TEST_F(MetIngebouwdeSchalen, RoodPlaatsPerSchaal)
{
    EXPECT_NEAR(s.rood_plaats, 0.8011, 1e-9);
    ASSERT_FALSE(activeer("Radio"));
    EXPECT_DOUBLE_EQ(s.rood_plaats, 1.0);
    EXPECT_DOUBLE_EQ(s.rood_vanaf, 0.0);
}

TEST_F(MetIngebouwdeSchalen, LabelsZijnKaleGetallen)
{
    std::string tekst;
    for (double l : s.labels)
        tekst += s.cijfer(l) + " ";
    EXPECT_EQ(tekst, "60 50 40 35 30 20 15 12 9 6 3 0 ");
    EXPECT_EQ(s.cijfer(-0.5), "0");
    EXPECT_EQ(s.cijfer(-50.5), "50");
}

TEST_F(MetIngebouwdeSchalen, MintekensEnNamen)
{
    records["Teken"] = records["Radio"];
    records["Teken"]["mintekens"] = "ja";
    records["Teken"]["namen"] = {{"-9", "REF"}, {"6.0", "zes"}};
    records["Teken"]["labels"] = {-9.0, -12, 0, 3};
    ASSERT_FALSE(activeer("Teken"));
    EXPECT_EQ(s.cijfer(-9.0), "REF");
    EXPECT_EQ(s.cijfer(6), "zes");
    EXPECT_EQ(s.cijfer(-12), "-12");
    EXPECT_EQ(s.cijfer(0), "0");
    EXPECT_EQ(s.cijfer(3), "+3");
    EXPECT_EQ(s.cijfer(-0.5), "+0");
    EXPECT_EQ(s.cijfer(1e30), "+1000000000000000019884624838656");
}

TEST_F(MetIngebouwdeSchalen, OntbrekendeSleutelsKrijgenHunStandaard)
{
    records["Kaal"] = {{"knik", {{-40, 0.0}, {6, 1.0}}}, {"labels", {-40, 0, 6}}, {"rood", "3"}};
    ASSERT_FALSE(activeer("Kaal"));
    EXPECT_DOUBLE_EQ(s.toon_db, -9.0);
    EXPECT_FALSE(s.eenheid_bij);
    EXPECT_FALSE(s.mintekens);
    EXPECT_TRUE(s.namen.empty());
    EXPECT_DOUBLE_EQ(s.rood_vanaf, 3.0);
    EXPECT_DOUBLE_EQ(s.db_min, -40.0);
    EXPECT_DOUBLE_EQ(s.db_max, 6.0);
    EXPECT_EQ(s.cijfer(6), "6");
}

// A record that cannot serve as a scale is refused with a reason, and the
// active scale stays as it was.
TEST_F(MetIngebouwdeSchalen, OnbruikbaarRecordLaatDeSchaalStaan)
{
    const Json goed = records["Radio"];
    auto met = [&](const char* sleutel, Json waarde) {
        Json r = goed;
        r[sleutel] = std::move(waarde);
        return r;
    };
    Json zonder_knik = goed;
    zonder_knik.erase("knik");
    const Json gevallen[] = {
        Json::array({1, 2}),
        "tekst",
        zonder_knik,
        met("knik", Json::array()),
        met("knik", {{-60, 0.0}, {0}}),
        met("knik", {{-60, 0.0}, {"0", 1.0}}),
        met("knik", {{-12, 0.0}, {1, 9.0}}),
        met("knik", {{-60, -0.001}, {0, 1.0}}),
        met("labels", {-60, "nul"}),
        met("rood", "rood"),
        met("rood", nullptr),
        met("toon", "luid"),
        met("namen", {{"min negen", "x"}}),
        met("namen", {{"-9", 9}}),
        met("eenheid_bij", "hier"),
    };
    for (const auto& r : gevallen) {
        records["Fout"] = r;
        auto reden = activeer("Fout");
        ASSERT_TRUE(reden) << r.dump();
        EXPECT_FALSE(reden->empty());
        EXPECT_EQ(s.labels.size(), 12u);
        EXPECT_DOUBLE_EQ(s.db_min, -60.0);
        EXPECT_NEAR(s.rood_plaats, 0.8011, 1e-9);
    }
}

// Texts that hold a number are read in decimal notation with a point, the
// same on every machine whatever its locale.
TEST_F(MetIngebouwdeSchalen, GetalTekstenInDecimaleNotatie)
{
    const std::pair<const char*, std::optional<double>> gevallen[] = {
        {"-9.5", -9.5}, {"3", 3.0},   {"3  ", 3.0},  {"+3", 3.0},  {"-1e1", -10.0},
        {".5", 0.5},    {"-9,5", {}}, {"0x10", {}},  {" 3", {}},   {"", {}},
        {"inf", {}},    {"nan", {}},  {"1e999", {}}, {"3 dB", {}}, {"+-3", {}},
    };
    for (const auto& [tekst, waarde] : gevallen) {
        records["Tekst"] = {{"knik", {{-60, 0.0}, {0, 1.0}}}, {"labels", {-60, 0}}, {"rood", tekst}};
        const auto reden = activeer("Tekst");
        EXPECT_EQ(!reden, waarde.has_value()) << tekst;
        if (waarde && !reden) {
            EXPECT_DOUBLE_EQ(s.rood_vanaf, *waarde) << tekst;
        }
    }
    records["Tekst"] = {{"knik", {{-60, 0.0}, {0, 1.0}}}, {"labels", {-9.5}}, {"rood", 0}, {"namen", {{"-9.5", "x"}}}};
    ASSERT_FALSE(activeer("Tekst"));
    EXPECT_EQ(s.cijfer(-9.5), "x");
}

TEST_F(MetIngebouwdeSchalen, KnikpuntenBuitenVolgorde)
{
    records["Omgekeerd"] = {{"knik", {{0, 1.0}, {-60, 0.0}}}, {"labels", {0}}, {"rood", 0}};
    ASSERT_FALSE(activeer("Omgekeerd"));
    for (double db : {-100.0, -30.0, 0.0, 10.0}) {
        const double p = s.plaats(db);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
    }
}

// Two breakpoints with the same dB make a jump; an earlier pair always holds
// that dB, so every position stays a finite number.
TEST_F(MetIngebouwdeSchalen, SprongInDeKnikpunten)
{
    const std::vector<Json> gevallen{
        {{-60, 0.0}, {-60, 0.5}, {0, 1.0}},
        {{-60, 0.0}, {-30, 0.3}, {-30, 0.5}, {0, 1.0}},
        {{-60, 0.0}, {-20, 0.3}, {-30, 0.5}, {-30, 0.6}, {0, 1.0}},
    };
    for (const Json& knik : gevallen) {
        records["Sprong"] = {{"knik", knik}, {"labels", {-60, 0}}, {"rood", 0}};
        ASSERT_FALSE(activeer("Sprong")) << knik.dump();
        for (double db = -70.0; db <= 10.0; db += 0.5)
            EXPECT_TRUE(std::isfinite(s.plaats(db))) << knik.dump() << " " << db;
    }
    records["Sprong"] = {{"knik", {{-60, 0.0}, {-30, 0.3}, {-30, 0.5}, {0, 1.0}}}, {"labels", {-60, 0}}, {"rood", 0}};
    ASSERT_FALSE(activeer("Sprong"));
    EXPECT_DOUBLE_EQ(s.plaats(-30.0), 0.3);
    EXPECT_DOUBLE_EQ(s.plaats(-15.0), 0.75);
}

TEST(Decibel, OmrekeningHeenEnTerug)
{
    EXPECT_DOUBLE_EQ(lin2db(0.0), -140.0);
    EXPECT_DOUBLE_EQ(lin2db(1e-07), -140.0);
    EXPECT_DOUBLE_EQ(lin2db(1.0), 0.0);
    EXPECT_NEAR(lin2db(2.0), 6.0206, 1e-4);
    EXPECT_NEAR(db2lin(-9.0), 0.35481, 1e-5);
    EXPECT_DOUBLE_EQ(db2lin(0.0), 1.0);
}

} // namespace
