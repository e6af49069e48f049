// The long form of a path past MAX_PATH, which Windows' wide file functions
// take whatever the system's long-path setting is; a short path as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bestand/windows_lang_pad.h"

namespace {

TEST(LangPad, AlleenVoorbijMaxPath)
{
    const std::wstring lang(300, L'a');
    const struct {
        std::wstring pad;
        std::wstring verwacht;
    } gevallen[] = {
        {L"C:\\logs\\meter.csv", L"C:\\logs\\meter.csv"},
        {L"C:\\logs/meter.csv", L"C:\\logs/meter.csv"},
        {L"C:\\" + lang + L"\\meter.csv", L"\\\\?\\C:\\" + lang + L"\\meter.csv"},
        {L"C:/" + lang + L"/x/../meter.csv", L"\\\\?\\C:\\" + lang + L"\\meter.csv"},
        {L"\\\\server\\share\\" + lang + L".csv", L"\\\\?\\UNC\\server\\share\\" + lang + L".csv"},
        {L"\\\\?\\C:\\" + lang, L"\\\\?\\C:\\" + lang},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(lang_pad(g.pad), g.verwacht) << std::filesystem::path(g.pad).string();
}

// A relative path past MAX_PATH becomes absolute, from the working folder.
TEST(LangPad, BetrekkelijkWordtHeel)
{
    const std::wstring lang(300, L'b');
    const std::wstring uit = lang_pad(lang);
    EXPECT_TRUE(uit.starts_with(L"\\\\?\\")) << std::filesystem::path(uit).string();
    EXPECT_TRUE(uit.ends_with(L"\\" + lang));
}

} // namespace
