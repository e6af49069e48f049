// The extra scales file: where it is found, how it merges into the catalogue, and
// the one line printed when it cannot be loaded.
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "scales/extra_schalen.h"
#include "scales/schalen.h"
#include "settings/mappen.h"
#include "steun/eigen_mappen.h"

namespace {

void schrijf(const std::filesystem::path& pad, const std::string& tekst)
{
    std::ofstream(pad, std::ios::binary) << tekst;
}

// A private program folder, and a private working folder, which is where the
// resource folder (the empty path) resolves.
class ExtraSchalen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mappen.programma.isValid() && mappen.bron.isValid()); }
    std::filesystem::path in_programma() const { return mappen.programma.path().toStdString() + "/schalen.json"; }
    std::filesystem::path in_bron() const { return mappen.bron.path().toStdString() + "/schalen.json"; }

    // Loads and returns what was printed.
    std::string laad()
    {
        testing::internal::CaptureStdout();
        laad_extra_schalen(schalen, mappen_lijst());
        return testing::internal::GetCapturedStdout();
    }

    std::vector<std::string> namen() const { return schalen.namen(); }
    static std::vector<std::filesystem::path> mappen_lijst() { return {eigen_map(), bron_map()}; }

    EigenMappen mappen;
    Schalen schalen;
};

const std::vector<std::string> INGEBOUWD = {"TV broadcast", "Radio"};

} // namespace

TEST_F(ExtraSchalen, MergeKeepsPlacesAndAppendsNewNames)
{
    struct Geval {
        std::string inhoud;
        std::vector<std::string> namen;
    };
    const Geval gevallen[] = {
        {"{}", INGEBOUWD},
        {R"({"Radio": {"rood": -3}, "Nieuw": {"rood": -6}})", {"TV broadcast", "Radio", "Nieuw"}},
        {R"({"B": 1, "A": 2})", {"TV broadcast", "Radio", "B", "A"}},
        {R"({"A": 1, "B": 2, "A": 3})", {"TV broadcast", "Radio", "A", "B"}},
    };
    for (const auto& g : gevallen) {
        schalen = Schalen();
        schrijf(in_programma(), g.inhoud);
        EXPECT_EQ(laad(), "") << g.inhoud;
        EXPECT_EQ(namen(), g.namen) << g.inhoud;
    }
    // The last two cases: a repeated name takes its last record.
    EXPECT_EQ(schalen.record("A"), 3);
    EXPECT_EQ(schalen.record("B"), 2);
}

TEST_F(ExtraSchalen, RedefinedRecordReplacesTheBuiltInOne)
{
    schrijf(in_programma(), R"({"Radio": {"rood": -3, "eigen": true}})");
    laad();
    EXPECT_EQ(schalen.record("Radio"), (Json{{"rood", -3}, {"eigen", true}}));
    EXPECT_EQ(schalen.record("TV broadcast"), ingebouwde_schalen()["TV broadcast"]);
}

TEST_F(ExtraSchalen, FailuresPrintOneLineAndAddNothing)
{
    struct Geval {
        std::string inhoud;
        std::string bericht;
    };
    const Geval gevallen[] = {
        {"[1, 2]", "schalen.json overgeslagen: verwacht een object, gevonden: array\n"},
        {"\"Radio\"", "schalen.json overgeslagen: verwacht een object, gevonden: string\n"},
        {"\xEF\xBB\xBF{\"A\": 1}", "begint met een byte-order mark (BOM)\n"},
        {"{\"A\": 1", "schalen.json: regel 1: onverwacht einde\n"},
        {"{\n\"A\xFF\": 1}", "schalen.json: regel 2: geen geldige UTF-8\n"},
        {"", "schalen.json: regel 1: onverwacht einde\n"},
        {"{\"A\": " + std::string(100000, '['), "schalen.json: regel 1: dieper dan 64 niveaus\n"},
    };
    for (const auto& g : gevallen) {
        schalen = Schalen();
        schrijf(in_programma(), g.inhoud);
        const std::string uit = laad();
        EXPECT_EQ(uit.rfind("schalen.json overgeslagen: ", 0), 0u) << uit;
        EXPECT_NE(uit.find(g.bericht), std::string::npos) << uit;
        EXPECT_EQ(std::count(uit.begin(), uit.end(), '\n'), 1) << uit;
        EXPECT_EQ(namen(), INGEBOUWD) << g.inhoud;
    }
}

TEST_F(ExtraSchalen, FolderOfThatNameFailsAndHidesTheResourceFile)
{
    std::filesystem::create_directory(in_programma());
    schrijf(in_bron(), R"({"Bron": {}})");
    EXPECT_EQ(zoek_bestand("schalen.json", mappen_lijst()), in_programma());
    const std::string uit = laad();
    EXPECT_EQ(uit.rfind("schalen.json overgeslagen: ", 0), 0u) << uit;
    EXPECT_NE(uit.find("is een map, geen bestand"), std::string::npos) << uit;
    EXPECT_EQ(namen(), INGEBOUWD);
}

TEST_F(ExtraSchalen, ProgramFolderWinsOverResourceFolder)
{
    schrijf(in_bron(), R"({"Bron": {}})");
    EXPECT_EQ(zoek_bestand("schalen.json", mappen_lijst()), std::filesystem::path("schalen.json"));
    laad();
    EXPECT_EQ(namen(), (std::vector<std::string>{"TV broadcast", "Radio", "Bron"}));

    schalen = Schalen();
    schrijf(in_programma(), R"({"Programma": {}})");
    laad();
    EXPECT_EQ(namen(), (std::vector<std::string>{"TV broadcast", "Radio", "Programma"}));
}

// A broken link is neither a file nor a folder: it is passed over, and the
// resource folder's file is read.
TEST_F(ExtraSchalen, BrokenLinkIsPassedOver)
{
    std::filesystem::create_symlink(mappen.programma.path().toStdString() + "/weg.json", in_programma());
    schrijf(in_bron(), R"({"Bron": {}})");
    EXPECT_EQ(zoek_bestand("schalen.json", mappen_lijst()), std::filesystem::path("schalen.json"));
    EXPECT_EQ(laad(), "");
    EXPECT_EQ(namen(), (std::vector<std::string>{"TV broadcast", "Radio", "Bron"}));
}

TEST_F(ExtraSchalen, NoFileIsSilent)
{
    EXPECT_EQ(zoek_bestand("schalen.json", mappen_lijst()), std::nullopt);
    EXPECT_EQ(laad(), "");
    EXPECT_EQ(namen(), INGEBOUWD);
}

TEST_F(ExtraSchalen, MalformedRecordIsListedButNotActivated)
{
    schrijf(in_programma(), R"({"Kapot": [1, 2, 3]})");
    laad();
    EXPECT_EQ(namen(), (std::vector<std::string>{"TV broadcast", "Radio", "Kapot"}));
    EXPECT_TRUE(std::holds_alternative<std::string>(schalen.activeer("Kapot")));
}
