#include <gtest/gtest.h>

#include <cmath>

#include "scales/schalen.h"

namespace {

struct MetIngebouwdeSchalen : ::testing::Test {
    void SetUp() override
    {
        SCHALEN = ingebouwde_schalen();
        ASSERT_FALSE(zet_schaal("TV broadcast"));
    }
    void TearDown() override
    {
        SCHALEN = ingebouwde_schalen();
        ASSERT_FALSE(zet_schaal("TV broadcast"));
    }
};

TEST_F(MetIngebouwdeSchalen, PlaatsVolgtDeKnikpunten)
{
    const std::pair<double, double> gevallen[] = {
        {-70, 0.0},   {-60, 0.0},    {-55, 0.036}, {-45, 0.122}, {-35, 0.25}, {-25, 0.4475},
        {-20, 0.558}, {-12, 0.7348}, {-9, 0.8011}, {-3, 0.9337}, {0, 1.0},    {3, 1.0},
    };
    for (auto [db, p] : gevallen)
        EXPECT_NEAR(plaats(db), p, 1e-9) << db;
}

TEST_F(MetIngebouwdeSchalen, RoodPlaatsPerSchaal)
{
    EXPECT_NEAR(ROOD_PLAATS, 0.8011, 1e-9);
    ASSERT_FALSE(zet_schaal("Radio"));
    EXPECT_DOUBLE_EQ(ROOD_PLAATS, 1.0);
    EXPECT_DOUBLE_EQ(ROOD_VANAF, 0.0);
}

TEST_F(MetIngebouwdeSchalen, LabelsZijnKaleGetallen)
{
    std::string tekst;
    for (double l : LABELS)
        tekst += cijfer(l) + " ";
    EXPECT_EQ(tekst, "60 50 40 35 30 20 15 12 9 6 3 0 ");
    EXPECT_EQ(cijfer(-0.5), "0");
    EXPECT_EQ(cijfer(-50.5), "50");
}

TEST_F(MetIngebouwdeSchalen, MintekensEnNamen)
{
    SCHALEN["Teken"] = SCHALEN["Radio"];
    SCHALEN["Teken"]["mintekens"] = "ja";
    SCHALEN["Teken"]["namen"] = {{"-9", "REF"}, {"6.0", "zes"}};
    SCHALEN["Teken"]["labels"] = {-9.0, -12, 0, 3};
    ASSERT_FALSE(zet_schaal("Teken"));
    EXPECT_EQ(cijfer(-9.0), "REF");
    EXPECT_EQ(cijfer(6), "zes");
    EXPECT_EQ(cijfer(-12), "-12");
    EXPECT_EQ(cijfer(0), "0");
    EXPECT_EQ(cijfer(3), "+3");
    EXPECT_EQ(cijfer(-0.5), "+0");
    EXPECT_EQ(cijfer(1e30), "+1000000000000000019884624838656");
}

TEST_F(MetIngebouwdeSchalen, OntbrekendeSleutelsKrijgenHunStandaard)
{
    SCHALEN["Kaal"] = {{"knik", {{-40, 0.0}, {6, 1.0}}}, {"labels", {-40, 0, 6}}, {"rood", "3"}};
    ASSERT_FALSE(zet_schaal("Kaal"));
    EXPECT_DOUBLE_EQ(TOON_DB.load(), -9.0);
    EXPECT_FALSE(EENHEID_BIJ);
    EXPECT_FALSE(MINTEKENS);
    EXPECT_TRUE(NAMEN.empty());
    EXPECT_DOUBLE_EQ(ROOD_VANAF, 3.0);
    EXPECT_DOUBLE_EQ(DB_MIN, -40.0);
    EXPECT_DOUBLE_EQ(DB_MAX, 6.0);
    EXPECT_EQ(cijfer(6), "6");
}

// A record that cannot serve as a scale is refused with a reason, and the
// active scale stays as it was.
TEST_F(MetIngebouwdeSchalen, OnbruikbaarRecordLaatDeSchaalStaan)
{
    const Json goed = SCHALEN["Radio"];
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
        met("knik", {{-60, 0.0}, {-60, 0.5}, {0, 1.0}}),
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
        SCHALEN["Fout"] = r;
        auto reden = zet_schaal("Fout");
        ASSERT_TRUE(reden) << r.dump();
        EXPECT_FALSE(reden->empty());
        EXPECT_EQ(LABELS.size(), 12u);
        EXPECT_DOUBLE_EQ(DB_MIN, -60.0);
        EXPECT_NEAR(ROOD_PLAATS, 0.8011, 1e-9);
    }
}

TEST_F(MetIngebouwdeSchalen, KnikpuntenBuitenVolgorde)
{
    SCHALEN["Omgekeerd"] = {{"knik", {{0, 1.0}, {-60, 0.0}}}, {"labels", {0}}, {"rood", 0}};
    ASSERT_FALSE(zet_schaal("Omgekeerd"));
    for (double db : {-100.0, -30.0, 0.0, 10.0}) {
        const double p = plaats(db);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, 1.0);
    }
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
