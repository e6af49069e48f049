// The log's file: the header only in a new file, lines only ever appended,
// a reason when the file cannot be written, writing again once it can, and
// never half a line left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bestand/aanvulbestand.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

struct Map {
    Map()
    {
        pad = fs::temp_directory_path() /
              ("korvel-aanvul-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pad);
        fs::create_directories(pad);
    }
    ~Map() { fs::remove_all(pad); }
    fs::path pad;
};

std::string lees(const fs::path& pad)
{
    std::ifstream in(pad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Aanvulbestand, KopAlleenInEenNieuwBestandEnNooitIetsWeg)
{
    Map map;
    const fs::path log = map.pad / "log.csv";
    const Aanvulbestand a(log);
    EXPECT_EQ(a.schrijf("kop\r\n", "een\r\n"), std::nullopt);
    EXPECT_EQ(a.schrijf("kop\r\n", "twee\r\n"), std::nullopt);
    EXPECT_EQ(lees(log), "kop\r\neen\r\ntwee\r\n");

    // A file that was there keeps all it held; an empty one counts as new.
    std::ofstream(map.pad / "oud.csv", std::ios::binary) << "wat er al stond\r\n";
    EXPECT_EQ(Aanvulbestand(map.pad / "oud.csv").schrijf("kop\r\n", "drie\r\n"), std::nullopt);
    EXPECT_EQ(lees(map.pad / "oud.csv"), "wat er al stond\r\ndrie\r\n");
    std::ofstream(map.pad / "leeg.csv", std::ios::binary) << "";
    EXPECT_EQ(Aanvulbestand(map.pad / "leeg.csv").schrijf("kop\r\n", "vier\r\n"), std::nullopt);
    EXPECT_EQ(lees(map.pad / "leeg.csv"), "kop\r\nvier\r\n");
}

TEST(Aanvulbestand, GeenMapDanWeerWelEnEenMapAlsBestand)
{
    Map map;
    const Aanvulbestand a(map.pad / "later" / "log.csv");
    EXPECT_EQ(a.schrijf("kop\r\n", "een\r\n"), "map bestaat niet");
    fs::create_directories(map.pad / "later");
    EXPECT_EQ(a.schrijf("kop\r\n", "twee\r\n"), std::nullopt);
    EXPECT_EQ(lees(map.pad / "later" / "log.csv"), "kop\r\ntwee\r\n");
    EXPECT_NE(Aanvulbestand(map.pad).schrijf("kop\r\n", "een\r\n"), std::nullopt);
}

// A path that is no regular file is refused at once, never waited on: a
// FIFO with no reader and with one (whose open would otherwise block, or
// whose lines would go to whoever reads), and a device.
TEST(Aanvulbestand, GeenGewoonBestand)
{
#ifdef _WIN32
    EXPECT_EQ(Aanvulbestand("NUL").schrijf("kop\r\n", "een\r\n"), GEEN_GEWOON_BESTAND);
#else
    Map map;
    const auto fifo = map.pad / "log.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Aanvulbestand a(fifo);
    EXPECT_EQ(a.schrijf("kop\n", "een\n"), GEEN_GEWOON_BESTAND);
    const int lezer = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lezer, 0);
    EXPECT_EQ(a.schrijf("kop\n", "een\n"), GEEN_GEWOON_BESTAND);
    char gelezen[16];
    EXPECT_LE(::read(lezer, gelezen, sizeof gelezen), 0);
    ::close(lezer);
    EXPECT_EQ(Aanvulbestand("/dev/null").schrijf("kop\n", "een\n"), GEEN_GEWOON_BESTAND);
#endif
}

#ifdef _WIN32
// A spreadsheet holds the log open and lets others only read: the reason
// names that; once it lets go, the next line goes in.
TEST(Aanvulbestand, InGebruikBijEenAnderProgramma)
{
    Map map;
    const fs::path log = map.pad / "log.csv";
    const Aanvulbestand a(log);
    ASSERT_EQ(a.schrijf("kop\r\n", "een\r\n"), std::nullopt);
    HANDLE ander = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(ander, INVALID_HANDLE_VALUE);
    EXPECT_EQ(a.schrijf("kop\r\n", "twee\r\n"), IN_GEBRUIK);
    CloseHandle(ander);
    EXPECT_EQ(a.schrijf("kop\r\n", "drie\r\n"), std::nullopt);
    EXPECT_EQ(lees(log), "kop\r\neen\r\ndrie\r\n");
}

// Another writer that left half a line keeps it whole: the next line starts
// on a line of its own, and nothing is cut.
TEST(Aanvulbestand, HalveRegelVanEenAnderBlijftEnWordtAfgesloten)
{
    Map map;
    const fs::path log = map.pad / "log.csv";
    const Aanvulbestand a(log);
    ASSERT_EQ(a.schrijf("kop\r\n", "een\r\n"), std::nullopt);
    std::ofstream(log, std::ios::binary | std::ios::app) << "half";
    EXPECT_EQ(a.schrijf("kop\r\n", "twee\r\n"), std::nullopt);
    EXPECT_EQ(lees(log), "kop\r\neen\r\nhalf\r\ntwee\r\n");
}
#else
// A full disk, for real: the system's limit on a file's size lets only part
// of the line through. That part is taken back; the lines before it stay.
TEST(Aanvulbestand, VolleSchijfLaatGeenHalveRegel)
{
    Map map;
    const fs::path log = map.pad / "log.csv";
    const Aanvulbestand a(log);
    ASSERT_EQ(a.schrijf("kop\r\n", "een\r\n"), std::nullopt);
    const auto maat = fs::file_size(log);

    rlimit oud{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oud), 0);
    const auto oude_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit krap = oud;
    krap.rlim_cur = maat + 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &krap), 0);
    const auto fout = a.schrijf("kop\r\n", "een lange regel\r\n");
    const std::string daarna = lees(log);
    setrlimit(RLIMIT_FSIZE, &oud);
    std::signal(SIGXFSZ, oude_handler);

    EXPECT_EQ(fout, "schijf vol");
    EXPECT_EQ(daarna, "kop\r\neen\r\n");
    EXPECT_EQ(a.schrijf("kop\r\n", "twee\r\n"), std::nullopt);
    EXPECT_EQ(lees(log), "kop\r\neen\r\ntwee\r\n");
}
#endif

} // namespace
