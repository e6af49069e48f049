// The report's verdict, its reasons and its figures: within the tolerance and
// below the ceiling, as the figures show, meets the target; anything else says
// why.
#include <gtest/gtest.h>

#include "metering/rapport.h"

namespace {

Rapportgegevens gegevens(std::optional<double> i, std::optional<double> tp, const char* doel = "EBU R128")
{
    Rapportgegevens r;
    r.waarden.geintegreerd = i;
    r.waarden.ware_piek = tp;
    r.waarden.bereik = 4.26;
    r.hoogste_kort = -18.04;
    r.doel = *zoek_doel(doel);
    r.ingang = "2: system (JACK Audio Connection Kit)";
    r.begin_s = 1'797'468'000;
    r.eind_s = 1'797'468'000 + 3725;
    r.verschuiving_begin = r.verschuiving_eind = 3600;
    return r;
}

TEST(Rapport, Oordeel)
{
    const struct {
        Rapportgegevens r;
        std::optional<bool> voldoet;
        std::vector<std::string> redenen;
    } gevallen[] = {
        {gegevens(-23.0, -3.0), true, {}},
        {gegevens(-22.0, -1.06), true, {}},
        // Judged as shown: -24.01 shows as -24.0, -1.01 as -1.0.
        {gegevens(-24.01, -3.0), true, {}},
        {gegevens(-22.0, -1.01), false, {"ware piek -1.0 dBTP bereikt het plafond van -1.0 dBTP"}},
        {gegevens(-21.9, -3.0), false, {"ge\u00efntegreerde luidheid -21.9 LUFS ligt buiten -23.0 \u00b1 1.0 LU"}},
        {gegevens(-23.0, -1.0), false, {"ware piek -1.0 dBTP bereikt het plafond van -1.0 dBTP"}},
        {gegevens(-26.0, -2.5, "ATSC A/85"), true, {}},
        {gegevens(-14.0, 0.3, "ATSC A/85"),
         false,
         {"ge\u00efntegreerde luidheid -14.0 LUFS ligt buiten -24.0 \u00b1 2.0 LU",
          "ware piek 0.3 dBTP bereikt het plafond van -2.0 dBTP"}},
        {gegevens(std::nullopt, std::nullopt), std::nullopt, {}},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(voldoet(g.r), g.voldoet) << g.r.waarden.geintegreerd.value_or(0.0);
        EXPECT_EQ(redenen(g.r), g.redenen);
    }
}

TEST(Rapport, CijfersEnDuur)
{
    const auto c = rapport_cijfers(gegevens(-23.04, -1.5));
    const std::vector<std::pair<std::string, std::string>> verwacht{
        {"Doel", "EBU R128: -23.0 LUFS \u00b1 1.0 LU"},
        {"Plafond", "ware piek onder -1.0 dBTP"},
        {"Ge\u00efntegreerde luidheid (I)", "-23.0 LUFS"},
        {"Luidheidsbereik (LRA)", "4.3 LU"},
        {"Hoogste ware piek (TP)", "-1.5 dBTP"},
        {"Hoogste korte-termijnluidheid (S)", "-18.0 LUFS"},
        {"Duur", "1 u 02 min 05 s"},
        {"Begin", "2026-12-17T01:40:00+01:00"},
        {"Einde", "2026-12-17T02:42:05+01:00"},
        {"Ingang", "2: system (JACK Audio Connection Kit)"},
    };
    EXPECT_EQ(c, verwacht);
    EXPECT_EQ(rapport_cijfers(gegevens(std::nullopt, std::nullopt))[2].second, "-");
    EXPECT_EQ(duur_tekst(0), "0 s");
    EXPECT_EQ(duur_tekst(59), "59 s");
    EXPECT_EQ(duur_tekst(250), "4 min 10 s");
    EXPECT_EQ(duur_tekst(-3), "0 s");
}

} // namespace
