// Where the settings live and which folders are searched, in the cases that
// only Linux can stage: a program folder the user cannot write (under Wine no
// Windows means takes write access from a folder: it keeps no access control
// lists, and a folder's read-only attribute does not stop new files, as on
// Windows itself), and the install layout by which Linux recognises an
// installed copy. test_mappen.cpp has the cases of every platform.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scales/extra_schalen.h"
#include "settings/instellingen.h"
#include "settings/mappen.h"
#include "steun/eigen_mappen.h"
#include "steun/mappen_proef.h"
#include "steun/platform.h"
#include "steun/venster.h"
#include "ui/logo.h"

namespace {

namespace fs = std::filesystem;

void schrijf(const fs::path& pad, const std::string& tekst) { std::ofstream(pad, std::ios::binary) << tekst; }

// Whether a file can be made in `map`, asked of the system directly.
bool kan_schrijven(const fs::path& map)
{
    const auto pad = map / "proef";
    const int fd = ::open(pad.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(pad.c_str());
    return true;
}

// Takes write access to a folder away for whoever runs the test. The
// permission bits stop an ordinary user; root passes them, so for root the
// folder is made immutable as well. Both are undone at the end.
class AlleenLezen {
public:
    explicit AlleenLezen(fs::path map) : map_(std::move(map))
    {
        ::chmod(map_.c_str(), 0555);
        if (kan_schrijven(map_)) zet_onveranderlijk(true);
    }
    ~AlleenLezen()
    {
        if (onveranderlijk_) zet_onveranderlijk(false);
        ::chmod(map_.c_str(), 0755);
    }
    bool gelukt() const { return !kan_schrijven(map_); }

private:
    void zet_onveranderlijk(bool aan)
    {
        const int fd = ::open(map_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int vlaggen = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &vlaggen) == 0) {
            vlaggen = aan ? (vlaggen | FS_IMMUTABLE_FL) : (vlaggen & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &vlaggen) == 0) onveranderlijk_ = aan;
        }
        ::close(fd);
    }

    fs::path map_;
    bool onveranderlijk_ = false;
};

#define VEREIS_ALLEEN_LEZEN(a)                                                                                         \
    if (!(a).gelukt())                                                                                                 \
    GTEST_SKIP() << "cannot take write access away here: not an ordinary user, and the file system refuses the "       \
                    "immutable flag"

class Mappen : public MappenProef {
protected:
    // The program in PREFIX/`bin` beside PREFIX/share/applications/`bureaublad`,
    // as an install leaves it with "bin" and the program's desktop entry; the
    // entry a folder when `als_map`. Returns the program folder.
    static fs::path leg_uit(const fs::path& prefix, const char* bin, const char* bureaublad, bool als_map)
    {
        const fs::path applications = prefix / "share" / "applications";
        fs::create_directories(applications);
        fs::create_directories(prefix / bin);
        if (als_map)
            fs::create_directories(applications / bureaublad);
        else
            schrijf(applications / bureaublad, "[Desktop Entry]\n");
        zet_eigen_map(prefix / bin);
        return prefix / bin;
    }
};

} // namespace

TEST_F(Mappen, ReadOnlyProgramFolderSendsTheSettingsToTheUserFolder)
{
    AlleenLezen alleen_lezen(programma());
    VEREIS_ALLEEN_LEZEN(alleen_lezen);
    EXPECT_FALSE(schrijfbaar(programma()));
    EXPECT_EQ(gebruikers_map(), gebruiker());
    EXPECT_EQ(instellingen_map(), gebruiker());
    EXPECT_EQ(zoek_mappen(), (std::vector<fs::path>{programma(), gebruiker(), fs::path()}));
    EXPECT_FALSE(fs::exists(gebruiker())) << "looking makes no folder";
}

TEST_F(Mappen, ChoicesOfAnInstalledProgramSurviveARestart)
{
    // A settings file beside an installed program is not the user's.
    schrijf(programma() / INSTELLINGEN_BESTAND, R"({"schaal": "Radio", "ballistiek": "vu"})");
    AlleenLezen alleen_lezen(programma());
    VEREIS_ALLEEN_LEZEN(alleen_lezen);
    Testklok klok;
    {
        auto keuzes = testkeuzes(klok);
        keuzes.schaal = "Radio";
        Meter m(Schalen(), keuzes);
        m.close();
    }
    const auto bestand = gebruiker() / INSTELLINGEN_BESTAND;
    ASSERT_TRUE(fs::exists(bestand)) << "the user's folder is made at the first close";
    EXPECT_EQ(lees_instellingen(bestand).schaal, "Radio");
    EXPECT_EQ(lees_instellingen(bestand).ballistiek, Modus::ppm);

    auto keuzes = testkeuzes(klok);
    keuzes.modus = Modus::vu;
    Meter weer(Schalen(), keuzes);
    EXPECT_EQ(weer.schaal_naam(), "Radio");
    EXPECT_EQ(weer.stand().modus(), Modus::ppm);
}

TEST_F(Mappen, SearchOrderOfAnInstalledProgram)
{
    struct Geval {
        bool in_programma, in_gebruiker, in_bron;
        const char* verwacht; // "programma", "gebruiker", "bron" or nothing
    };
    const Geval gevallen[] = {
        {true, true, true, "programma"},
        {false, true, true, "gebruiker"},
        {false, false, true, "bron"},
        {false, false, false, nullptr},
    };
    for (const auto& g : gevallen) {
        EigenMappen eigen;
        const fs::path p = eigen.programma.path().toStdString();
        const fs::path u = fs::path(eigen.config.path().toStdString()) / "korvel-meter";
        const fs::path b = eigen.bron.path().toStdString();
        fs::create_directories(u);
        for (const auto& [aan, map] : {std::pair{g.in_programma, p}, {g.in_gebruiker, u}, {g.in_bron, b}}) {
            if (!aan) continue;
            schrijf(map / "schalen.json", "{}");
            schrijf(map / "logo.png", "");
        }
        AlleenLezen alleen_lezen(p);
        VEREIS_ALLEEN_LEZEN(alleen_lezen);

        std::optional<fs::path> schalen;
        std::optional<QString> logo;
        if (g.verwacht) {
            const std::string v = g.verwacht;
            const fs::path map = v == "programma" ? p : v == "gebruiker" ? u : fs::path();
            schalen = map / "schalen.json";
            logo = QString::fromStdString((map / "logo.png").string());
        }
        const auto gevonden_logo = zoek_logo();
        EXPECT_EQ(zoek_bestand("schalen.json", zoek_mappen()), schalen) << (g.verwacht ? g.verwacht : "none");
        EXPECT_EQ(gevonden_logo ? QFileInfo(*gevonden_logo).absoluteFilePath() : QString(),
                  logo ? QFileInfo(*logo).absoluteFilePath() : QString())
            << (g.verwacht ? g.verwacht : "none");
    }
}

TEST_F(Mappen, AnInstalledCopyFindsTheUsersFilesInTheUserFolder)
{
    const fs::path bin = installeer(programma());
    EXPECT_EQ(gedeelde_map(), programma() / "share");
    EXPECT_EQ(gebruikers_map(), gebruiker());
    EXPECT_EQ(zoek_mappen(), (std::vector<fs::path>{bin, gebruiker()}));
    fs::create_directories(gebruiker());
    schrijf(gebruiker() / "schalen.json", "{}");
    EXPECT_EQ(zoek_bestand("schalen.json", zoek_mappen()), gebruiker() / "schalen.json");
}

TEST_F(Mappen, OnlyTheWholeLayoutMakesAnInstalledCopy)
{
    struct Geval {
        const char* bin;
        const char* bureaublad;
        bool als_map;
    };
    const Geval gevallen[] = {
        {"lib", "nl.korvel.meter.desktop", false}, // not a bin folder
        {"bin", "ander.desktop", false},           // another program's entry
        {"bin", "nl.korvel.meter.desktop", true},  // a folder of that name
    };
    for (const auto& g : gevallen) {
        EigenMappen eigen;
        const fs::path map = leg_uit(eigen.programma.path().toStdString(), g.bin, g.bureaublad, g.als_map);
        const std::string geval = std::string(g.bin) + " " + g.bureaublad + (g.als_map ? "/" : "");
        EXPECT_FALSE(geinstalleerd()) << geval;
        EXPECT_EQ(gedeelde_map(), fs::path()) << geval;
        EXPECT_EQ(instellingen_map(), map) << geval;
        EXPECT_EQ(zoek_mappen(), (std::vector<fs::path>{map, fs::path()})) << geval;
    }
}

TEST_F(Mappen, AnInstalledCopyWritesNothingBesideItselfWhereItCould)
{
    const fs::path bin = installeer(programma());
    Testklok klok;
    {
        auto keuzes = testkeuzes(klok);
        keuzes.schaal = "Radio";
        Meter m(Schalen(), keuzes);
        m.close();
    }
    EXPECT_TRUE(fs::is_empty(bin));
    EXPECT_EQ(lees_instellingen(gebruiker() / INSTELLINGEN_BESTAND).schaal, "Radio");
}
