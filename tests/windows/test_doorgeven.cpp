// What korvel-meter.com does with the exe's output: a character that a read
// cut off waits for the rest, and the byte order mark goes only where a text
// starts.
#include <gtest/gtest.h>

#include <string>

#include "app/windows_doorgeven.h"

namespace {

TEST(Doorgeven, EenAfgesnedenTekenWachtOpZijnRest)
{
    const std::string omega = "\xCE\xA9";        // Ω, two bytes
    const std::string euro = "\xE2\x82\xAC";     // €, three
    const std::string noot = "\xF0\x9D\x84\x9E"; // 𝄞, four
    const struct {
        std::string bytes;
        std::size_t heel;
    } gevallen[] = {
        {"", 0},
        {"abc", 3},
        {"a" + omega, 3},
        {"a" + omega.substr(0, 1), 1},
        {"a" + euro.substr(0, 2), 1},
        {"a" + euro, 4},
        {"a" + noot.substr(0, 3), 1},
        {"a" + noot, 5},
        // Bytes that are no UTF-8 are handed on as they are, not held.
        {"a\x80\x80\x80\x80", 5},
        {"a\xFF", 2},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(hele_tekens(g.bytes), g.heel) << testing::PrintToString(g.bytes);
}

TEST(Doorgeven, DeMarkeringAlleenWaarEenTekstBegint)
{
    EXPECT_TRUE(bom_ervoor(Uitvoersoort::pijp, 0));
    EXPECT_TRUE(bom_ervoor(Uitvoersoort::bestand, 0));
    EXPECT_FALSE(bom_ervoor(Uitvoersoort::bestand, 8));
    EXPECT_FALSE(bom_ervoor(Uitvoersoort::anders, 0));
}

} // namespace
