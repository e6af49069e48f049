// The settings the user writes in the file, typed: each key's raw value gives
// a value the run uses, or a message and the default.
#include <gtest/gtest.h>

#include <vector>

#include "settings/instellingswaarden.h"

namespace {

using Json = nlohmann::ordered_json;

struct Geval {
    const char* naam;
    std::optional<Json> Instellingen::*veld;
    Json waarde;
    // Expected: the typed value as text, and the message (empty: none).
    std::string verwacht;
    std::string melding;
};

std::string getypt(const Instellingswaarden& t, std::optional<Json> Instellingen::*veld)
{
    if (veld == &Instellingen::historie_min) return t.historie_min ? std::to_string(*t.historie_min) : "-";
    if (veld == &Instellingen::stilte_drempel) return std::to_string(static_cast<int>(t.stilte_drempel));
    return t.doelen.doelen[t.doelen.gekozen].naam;
}

TEST(Instellingswaarden, SleutelEnWaardeGevenWaardeOfMelding)
{
    const std::vector<Geval> gevallen{
        {"span", &Instellingen::historie_min, 60, "60", ""},
        {"span not offered", &Instellingen::historie_min, 7, "-",
         "historie_min 7 geweigerd (10, 1 of 60 minuten), 10 geldt"},
        {"span as text", &Instellingen::historie_min, "10", "-",
         "historie_min \"10\" geweigerd (10, 1 of 60 minuten), 10 geldt"},
        {"span as fraction", &Instellingen::historie_min, 1.5, "-",
         "historie_min 1.5 geweigerd (10, 1 of 60 minuten), 10 geldt"},
        {"threshold", &Instellingen::stilte_drempel, -60, "-60", ""},
        {"threshold too high", &Instellingen::stilte_drempel, -5, "-50",
         "stilte_drempel -5 geweigerd (-120 tot -10 dBFS), -50 dBFS geldt"},
        {"threshold as text", &Instellingen::stilte_drempel, "-60", "-50",
         "stilte_drempel \"-60\" geweigerd (-120 tot -10 dBFS), -50 dBFS geldt"},
        {"target", &Instellingen::doel, "podcast", "podcast", ""},
        {"unknown target", &Instellingen::doel, "radio 1", "EBU R128", "doel \"radio 1\" onbekend, EBU R128 geldt"},
    };
    for (const Geval& g : gevallen) {
        Instellingen w;
        w.*g.veld = g.waarde;
        const Instellingswaarden t = typeer_instellingen(w, true, true);
        EXPECT_EQ(getypt(t, g.veld), g.verwacht) << g.naam;
        if (g.melding.empty()) {
            EXPECT_TRUE(t.meldingen.empty()) << g.naam << ": " << t.meldingen.front();
        } else {
            ASSERT_EQ(t.meldingen.size(), 1u) << g.naam;
            EXPECT_EQ(t.meldingen.front(), g.melding) << g.naam;
        }
    }
}

// The command line's target wins over the saved one.
TEST(Instellingswaarden, DoelVanDeOpdrachtregel)
{
    Instellingen w;
    w.doel = "podcast";
    const Instellingswaarden t = typeer_instellingen(w, true, false, std::string("ATSC A/85"));
    EXPECT_EQ(t.doelen.doelen[t.doelen.gekozen].naam, "ATSC A/85");
    EXPECT_TRUE(t.meldingen.empty());
}

TEST(Instellingswaarden, WatDeRunNietDoetWordtNietGelezen)
{
    Instellingen w;
    w.historie_min = 7;
    w.stilte_drempel = "hard";
    w.doel = "radio 1";
    const Instellingswaarden t = typeer_instellingen(w, false, false);
    EXPECT_TRUE(t.meldingen.empty());
    EXPECT_EQ(t.stilte_drempel, STILTE_DREMPEL);
}

} // namespace
