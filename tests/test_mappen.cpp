// Where the settings live and which folders are searched, on every platform:
// a portable copy with a writable program folder, and an installed copy as
// its platform recognises one. The cases that need a program folder without
// write access, and Linux's install layout in detail, are in
// test_mappen_linux.cpp.
#include <QCoreApplication>
#include <fstream>
#include <gtest/gtest.h>

#include "scales/extra_schalen.h"
#include "settings/mappen.h"
#include "steun/mappen_proef.h"
#include "steun/platform.h"

namespace {

namespace fs = std::filesystem;

void schrijf(const fs::path& pad, const std::string& tekst) { std::ofstream(pad, std::ios::binary) << tekst; }

using Mappen = MappenProef;

} // namespace

TEST_F(Mappen, WritableProgramFolderKeepsEverythingBesideTheProgram)
{
    EXPECT_TRUE(schrijfbaar(programma()));
    EXPECT_EQ(instellingen_map(), programma());
    EXPECT_EQ(zoek_mappen(), (std::vector<fs::path>{programma(), fs::path()}));
    // The user's folder is not searched either: a portable copy behaves the
    // same on every machine.
    fs::create_directories(gebruiker());
    schrijf(gebruiker() / "schalen.json", "{}");
    EXPECT_EQ(zoek_bestand("schalen.json", zoek_mappen()), std::nullopt);
    EXPECT_TRUE(fs::is_empty(programma())) << "the write test leaves nothing behind";
}

TEST_F(Mappen, AnInstalledCopyKeepsItsSettingsInTheUserFolder)
{
    const fs::path map = installeer(programma());
    ASSERT_TRUE(schrijfbaar(map)) << "write access does not matter here";
    EXPECT_TRUE(geinstalleerd());
    ASSERT_FALSE(gebruikers_map().empty());
    EXPECT_EQ(instellingen_map(), gebruikers_map());
    EXPECT_EQ(bron_map(), gebruikers_map());
    EXPECT_EQ(zoek_mappen(), (std::vector<fs::path>{map, gebruikers_map()}));
    // The working folder is wherever the program was started from (a menu
    // starts it in the home folder): its files are not the program's.
    schrijf(bron() / "schalen.json", "{}");
    EXPECT_EQ(zoek_bestand("schalen.json", zoek_mappen()), std::nullopt);
}
