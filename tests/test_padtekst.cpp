// File names as they are shown: valid UTF-8 whatever the bytes, with control
// and direction characters visible as escapes.
#include <gtest/gtest.h>

#include <string>

#include "bestand/padtekst.h"

namespace {

TEST(Padtekst, NamenAlsTekst)
{
#ifdef _WIN32
    using Naam = std::wstring;
#else
    using Naam = std::string;
#endif
    const std::pair<Naam, std::string> gevallen[] = {
#ifdef _WIN32
        {L"opname.wav", "opname.wav"},
        {L"caf\u00e9 \U0001F3A4.wav", "caf\xC3\xA9 \xF0\x9F\x8E\xA4.wav"},
        {std::wstring(L"a") + wchar_t(0xD800) + L"b.wav", "a\\uD800b.wav"}, // a lone surrogate
        {std::wstring(L"a") + wchar_t(0xDC00) + wchar_t(0xD800), "a\\uDC00\\uD800"},
        {L"a\x1b[31mb\tc", "a\\x1B[31mb\\x09c"},
        {L"a\u202Evaw.exe", "a\\u202Evaw.exe"},
#else
        {"opname.wav", "opname.wav"},
        {"caf\xC3\xA9 \xF0\x9F\x8E\xA4.wav", "caf\xC3\xA9 \xF0\x9F\x8E\xA4.wav"},
        {"a\xFF\xFE.wav", "a\\xFF\\xFE.wav"},
        {"a\xC3", "a\\xC3"},                            // cut short
        {"a\xC0\xAF", "a\\xC0\\xAF"},                   // an overlong "/"
        {"a\xED\xA0\x80", "a\\xED\\xA0\\x80"},          // a surrogate
        {"a\xF4\x90\x80\x80", "a\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"a\x1b[31mb\tc\nd\x7f", "a\\x1B[31mb\\x09c\\x0Ad\\x7F"},
        {"a\xC2\x9B"
         "31m",
         "a\\u009B31m"}, // C1: a terminal's CSI
        {"a\xE2\x80\xAEvaw.exe", "a\\u202Evaw.exe"},
#endif
    };
    for (const auto& [naam, tekst] : gevallen)
        EXPECT_EQ(pad_tekst(std::filesystem::path(naam)), tekst) << tekst;
}

// Texts from outside (a device's name) are shown the same way on every
// platform, and showing a shown text again changes nothing.
TEST(Padtekst, AndereTekstenAlsTekst)
{
    const std::pair<std::string, std::string> gevallen[] = {
        {"caf\xC3\xA9 \xF0\x9F\x8E\xA4", "caf\xC3\xA9 \xF0\x9F\x8E\xA4"},
        {"rood\x1b[31m\tx", "rood\\x1B[31m\\x09x"},
        {"a\xFF", "a\\xFF"},
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& [tekst, getoond] : gevallen) {
        EXPECT_EQ(zichtbare_tekst(tekst), getoond) << getoond;
        EXPECT_EQ(zichtbare_tekst(getoond), getoond) << getoond;
    }
}

} // namespace
