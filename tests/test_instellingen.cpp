// The settings file: its exact written form, reading it back, the saved
// window size, and the Meter's reading at start and writing at close.
#include <QComboBox>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/instellingen.h"
#include "settings/mappen.h"
#include "steun/bestand.h"
#include "steun/platform.h"
#include "steun/venster.h"
#include "ui/indeling.h"

// A failed comparison shows each choice, or that it is not there.
void PrintTo(const Instellingen& w, std::ostream* uit)
{
    const auto tekst = [](const auto& veld) { return veld ? "\"" + *veld + "\" " : std::string("- "); };
    *uit << tekst(w.ingang) << tekst(w.schaal) << (w.ballistiek ? modus_naam(*w.ballistiek) : "-") << " ";
    *uit << (w.venster ? std::to_string(w.venster->width()) + "x" + std::to_string(w.venster->height()) : "-");
}

namespace {

// `tekst` with the platform's line ends (REGELEINDE) for its "\n".
std::string met_regeleinden(const std::string& tekst)
{
    std::string uit;
    for (char c : tekst)
        uit += c == '\n' ? std::string(REGELEINDE) : std::string(1, c);
    return uit;
}

// Windows that read and write the settings file in the test's own program folder.
class MetMap : public Vensterproef {
protected:
    std::filesystem::path map = mappen.programma.path().toStdString();
};

} // namespace

// Each record's exact text, with either line end, as written to a file in a
// folder that does not exist yet, and what reading that file gives back.
TEST(Instellingen, WrittenExactlyAndReadBack)
{
    // é, a character above U+FFFF, quote, backslash, slash, the named
    // control escapes, another control character and DEL.
    const std::string naam = "Micro \xC3\xA9 \xF0\x9F\x8E\xA4 \"q\" \\ a/b \b\f\n\r\t \x01 \x7F";
    const struct {
        Instellingen w;
        std::string tekst;
        Instellingen terug; // what reading the text gives
    } gevallen[] = {
        {{"geen audio, proefbeeld", "TV broadcast", Modus::ppm, QSize(1200, 270)},
         "{\n"
         "  \"ingang\": \"geen audio, proefbeeld\",\n"
         "  \"schaal\": \"TV broadcast\",\n"
         "  \"ballistiek\": \"ppm\",\n"
         "  \"venster\": \"1200x270\"\n"
         "}",
         {"geen audio, proefbeeld", "TV broadcast", Modus::ppm, QSize(1200, 270)}},
        {{"0: jack  [ALSA]", "Radio", Modus::peak, QSize(900, 280)},
         "{\n"
         "  \"ingang\": \"0: jack  [ALSA]\",\n"
         "  \"schaal\": \"Radio\",\n"
         "  \"ballistiek\": \"peak\",\n"
         "  \"venster\": \"900x280\"\n"
         "}",
         {"0: jack  [ALSA]", "Radio", Modus::peak, QSize(900, 280)}},
        // Everything outside printable ASCII is escaped.
        {{naam, "Radio", Modus::vu, QSize(800, 300)},
         "{\n"
         "  \"ingang\": \"Micro \\u00e9 \\ud83c\\udfa4 \\\"q\\\" \\\\ a/b \\b\\f\\n\\r\\t \\u0001 \\u007f\",\n"
         "  \"schaal\": \"Radio\",\n"
         "  \"ballistiek\": \"vu\",\n"
         "  \"venster\": \"800x300\"\n"
         "}",
         {naam, "Radio", Modus::vu, QSize(800, 300)}},
        // Bytes that are not UTF-8 become the replacement character.
        {{"kapot \xFF\xC3", "Radio", Modus::vu, QSize(800, 300)},
         "{\n"
         "  \"ingang\": \"kapot \\ufffd\\ufffd\",\n"
         "  \"schaal\": \"Radio\",\n"
         "  \"ballistiek\": \"vu\",\n"
         "  \"venster\": \"800x300\"\n"
         "}",
         {"kapot \xEF\xBF\xBD\xEF\xBF\xBD", "Radio", Modus::vu, QSize(800, 300)}},
        // A missing choice is written empty; an empty text reads as an empty
        // input, but as no mode and no size.
        {{std::nullopt, "Radio", std::nullopt, QSize(800, 300)},
         "{\n"
         "  \"ingang\": \"\",\n"
         "  \"schaal\": \"Radio\",\n"
         "  \"ballistiek\": \"\",\n"
         "  \"venster\": \"800x300\"\n"
         "}",
         {"", "Radio", std::nullopt, QSize(800, 300)}},
        // A key set by hand in the file follows the four only when it is
        // there, as it was, even a value the program refuses.
        {{.ingang = "a",
          .schaal = "Radio",
          .ballistiek = Modus::vu,
          .venster = QSize(800, 300),
          .doel = nlohmann::ordered_json("streaming"),
          .stilte_drempel = nlohmann::ordered_json(-45.5)},
         "{\n"
         "  \"ingang\": \"a\",\n"
         "  \"schaal\": \"Radio\",\n"
         "  \"ballistiek\": \"vu\",\n"
         "  \"venster\": \"800x300\",\n"
         "  \"doel\": \"streaming\",\n"
         "  \"stilte_drempel\": -45.5\n"
         "}",
         {.ingang = "a",
          .schaal = "Radio",
          .ballistiek = Modus::vu,
          .venster = QSize(800, 300),
          .doel = nlohmann::ordered_json("streaming"),
          .stilte_drempel = nlohmann::ordered_json(-45.5)}},
        {{.ingang = "a",
          .schaal = "Radio",
          .ballistiek = Modus::vu,
          .venster = QSize(800, 300),
          .eigen_doel_lufs = nlohmann::ordered_json("stil \xC3\xA9"),
          .eigen_plafond_dbtp = nlohmann::ordered_json(-1)},
         "{\n"
         "  \"ingang\": \"a\",\n"
         "  \"schaal\": \"Radio\",\n"
         "  \"ballistiek\": \"vu\",\n"
         "  \"venster\": \"800x300\",\n"
         "  \"eigen_doel_lufs\": \"stil \\u00e9\",\n"
         "  \"eigen_plafond_dbtp\": -1\n"
         "}",
         {.ingang = "a",
          .schaal = "Radio",
          .ballistiek = Modus::vu,
          .venster = QSize(800, 300),
          .eigen_doel_lufs = nlohmann::ordered_json("stil \xC3\xA9"),
          .eigen_plafond_dbtp = nlohmann::ordered_json(-1)}},
    };
    QTemporaryDir tmp;
    const std::filesystem::path pad = tmp.path().toStdString() + "/config/korvel-meter/i.json";
    for (const auto& g : gevallen) {
        EXPECT_EQ(instellingen_tekst(g.w, "\n"), g.tekst);
        std::string crlf;
        for (char c : g.tekst)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(instellingen_tekst(g.w, "\r\n"), crlf);
        for (unsigned char c : g.tekst)
            EXPECT_LT(c, 0x80);

        ASSERT_TRUE(schrijf_instellingen(pad, g.w));
        EXPECT_EQ(lees_bestand(pad), met_regeleinden(g.tekst));
        EXPECT_EQ(lees_instellingen(pad), g.terug) << g.tekst;
    }
}

TEST(LeesInstellingen, OnlyTextsUnderTheFourKeysCount)
{
    QTemporaryDir tmp;
    const std::filesystem::path pad = tmp.path().toStdString() + "/i.json";
    EXPECT_EQ(lees_instellingen(pad), Instellingen{}) << "missing file";

    const std::pair<std::string, Instellingen> gevallen[] = {
        {"\xEF\xBB\xBF{\"schaal\": \"Radio\"}", {}},
        {"{\"schaal\": \"Radio\"", {}},
        {"[\"schaal\", \"Radio\"]", {}},
        {"\"Radio\"", {}},
        {"{\"ingang\": \"a\xFF\"}", {}},
        {"{\"ingang\": \"a\"}\xFF", {}},
        {"", {}},
        {"{\r\n  \"schaal\": \"Radio\",\r\n  \"x\": 1\r\n}", {{}, "Radio", {}, {}}},
        {R"({"ingang": null, "schaal": ["Radio"], "ballistiek": {"vu": 1}, "venster": 750})", {}},
        {R"({"ingang": "", "venster": "1x2", "Schaal": "Radio"})", {"", {}, {}, QSize(1, 2)}},
        // Only a mode's exact name.
        {R"({"ballistiek": "PPM"})", {}},
        {R"({"ballistiek": "peak "})", {}},
    };
    for (const auto& [inhoud, verwacht] : gevallen) {
        schrijf_bestand(pad, inhoud);
        EXPECT_EQ(lees_instellingen(pad), verwacht) << inhoud;
    }
}

TEST(LeesInstellingen, OnlyWidthXHeightCountsAsTheWindowSize)
{
    QTemporaryDir tmp;
    const std::filesystem::path pad = tmp.path().toStdString() + "/i.json";
    const std::pair<std::string, std::optional<QSize>> gevallen[] = {
        {"1000x300", QSize(1000, 300)},
        {"1000x300+20+40", QSize(1000, 300)},
        {"100x50", QSize(100, 50)},
        {"0x0", QSize(0, 0)},
        // Far too many digits: held at the window system's limit, not wrapped.
        {"99999999999999999999x300", QSize((1 << 24) - 1, 300)},
        {"x", std::nullopt},
        {"1200", std::nullopt},
        {"1200x", std::nullopt},
        {"x300", std::nullopt},
        {"12x34x56", std::nullopt},
        {"1200X300", std::nullopt},
        {" 1200x300", std::nullopt},
        {"-1200x300", std::nullopt},
        {"+1200x300", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [venster, verwacht] : gevallen) {
        schrijf_bestand(pad, R"({"venster": ")" + venster + R"("})");
        EXPECT_EQ(lees_instellingen(pad).venster, verwacht) << venster;
    }
}

TEST_F(MetMap, StartUsesSavedScaleModeAndSize)
{
    schrijf_instellingenbestand(
        R"({"ingang": "x", "schaal": "Radio", "ballistiek": "vu", "venster": "1050x280+20+40"})");
    const auto m = venster();
    EXPECT_EQ(m->schaal_naam(), "Radio");
    EXPECT_EQ(m->stand().modus(), Modus::vu);
    EXPECT_EQ(m->size(), QSize(1050, 280));
}

TEST_F(MetMap, WrongKindsAreIgnored)
{
    schrijf_instellingenbestand(R"({"schaal": ["Radio"], "ballistiek": {"vu": 1}, "venster": 750, "ingang": null})");
    const auto m = venster();
    EXPECT_EQ(m->schaal_naam(), "TV broadcast");
    EXPECT_EQ(m->stand().modus(), Modus::ppm);
    EXPECT_EQ(m->size(), QSize(1200, 270));
}

TEST_F(MetMap, SizeIsKeptBetweenMinimumAndScreen)
{
    const std::pair<std::string, QSize> gevallen[] = {
        {"100x100", QSize(VENSTER_MIN_BREEDTE, VENSTER_MIN_HOOGTE)},
        {"12x34x56", QSize(1200, 270)},
    };
    for (const auto& [venster, verwacht] : gevallen) {
        schrijf_instellingenbestand(R"({"venster": ")" + venster + R"("})");
        EXPECT_EQ(this->venster()->size(), verwacht) << venster;
    }
    schrijf_instellingenbestand(R"({"venster": "90000x90000"})");
    const auto m = venster();
    const QSize scherm = m->screen()->availableGeometry().size();
    EXPECT_EQ(m->size(),
              QSize(std::max(VENSTER_MIN_BREEDTE, scherm.width()), std::max(VENSTER_MIN_HOOGTE, scherm.height())));
}

TEST_F(MetMap, CloseWritesTheFourChoices)
{
    // The user's choice of an input that is away now (an entry text of a
    // device with a name beyond ASCII) stays their choice, and is saved.
    schrijf_instellingenbestand("{\"ingang\": \"3: Ingang \xC3\xBC \xF0\x9F\x8E\xA4  [ALSA]\", \"schaal\": \"Radio\", "
                                "\"ballistiek\": \"peak\", \"ander\": 1}");
    {
        const auto m = venster();
        m->resize(1100, 280);
        m->close();
    }
    EXPECT_EQ(lees_instellingenbestand(),
              met_regeleinden("{\n"
                              "  \"ingang\": \"3: Ingang \\u00fc \\ud83c\\udfa4  [ALSA]\",\n"
                              "  \"schaal\": \"Radio\",\n"
                              "  \"ballistiek\": \"peak\",\n"
                              "  \"venster\": \"1100x280\"\n"
                              "}"));
    EXPECT_EQ(lees_instellingen(instellingen_pad()).ingang, "3: Ingang \xC3\xBC \xF0\x9F\x8E\xA4  [ALSA]");
}

TEST_F(MetMap, UnwritableFolderIsSilent)
{
    // A folder below a regular file cannot exist, whoever runs the test.
    schrijf_bestand(map / "bestand", "x");
    zet_eigen_map(map / "bestand" / "map");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    venster()->close();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(map / "bestand" / "map"));
}

// A file that cannot be read as settings is kept as it is, beside it as
// ".kapot" too, and said with its reason and line; the defaults serve. Deep
// nesting and a file too large are refused before they cost stack or memory.
TEST(OpenInstellingen, OnbruikbaarBestandBlijftZoalsHetIs)
{
    QTemporaryDir tmp;
    const std::filesystem::path pad = tmp.path().toStdString() + "/i.json";
    const std::pair<std::string, std::string> gevallen[] = {
        {"{\"stilte_drempel\": " + std::string(100000, '['), "regel 1: dieper dan 64 niveaus"},
        {"{\n\"doel\": \"x\",\n\"doel\":\n" + std::string(65, '{'), "regel 4: dieper dan 64 niveaus"},
        {"{\n  \"schaal\": \"Radio\",\n}", "regel 3: geen geldige JSON"},
        {"\xEF\xBB\xBF{\"schaal\": \"Radio\"}", "regel 1: begint met een byte-order mark (BOM)"},
        {"{\"stilte_drempel\": NaN}", "regel 1: geen geldige JSON"},
        {"{\n\"doel\": 1e999}", "regel 2: getal te groot"},
        {"{\"ingang\": \"a\xFF\"}", "regel 1: geen geldige UTF-8"},
        {"", "regel 1: onverwacht einde"},
        {"[\"schaal\", \"Radio\"]", "regel 1: geen JSON-object"},
        {std::string(2 << 20, ' ') + "{}", "groter dan 1024 KiB"},
    };
    for (const auto& [inhoud, reden] : gevallen) {
        schrijf_bestand(pad, inhoud);
        std::filesystem::remove(kapot_pad(pad));
        const auto [w, kapot] = open_instellingen(pad);
        EXPECT_EQ(w, Instellingen{}) << reden;
        EXPECT_EQ(kapot, "onbruikbaar (" + reden + "), bewaard als i.json.kapot; de standaardwaarden gelden");
        EXPECT_EQ(lees_bestand(pad), inhoud) << reden;
        EXPECT_EQ(lees_bestand(kapot_pad(pad)), inhoud) << reden;
    }

    // A file that reads, or none: nothing said, nothing copied.
    std::filesystem::remove(kapot_pad(pad));
    schrijf_bestand(pad, R"({"schaal": "Radio", "x": [[[1]]]})");
    EXPECT_EQ(open_instellingen(pad).kapot, std::nullopt);
    std::filesystem::remove(pad);
    EXPECT_EQ(open_instellingen(pad).kapot, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(kapot_pad(pad)));
}

// A save that fails says why, in words: a folder that cannot be made, a
// write the system cuts short. The old file stays as it was.
TEST(SchrijfInstellingen, ZegtWaaromNiet)
{
    QTemporaryDir tmp;
    const std::filesystem::path map = tmp.path().toStdString();
    schrijf_bestand(map / "bestand", "x");
    const auto door_bestand = schrijf_instellingen(map / "bestand" / "map" / "i.json", {});
    EXPECT_FALSE(door_bestand);
#ifndef _WIN32
    EXPECT_EQ(door_bestand.reden, "map niet te maken (een deel van het pad is geen map)");
#endif
    EXPECT_FALSE(door_bestand.reden.empty());

    const std::filesystem::path pad = map / "i.json";
    schrijf_bestand(pad, "{}");
    Instellingen w;
    w.schaal = std::string(100, 'R');
    Bewaaruitkomst afgebroken;
    {
        const Schrijffout fout(pad);
        afgebroken = schrijf_instellingen(pad, w);
    }
    EXPECT_FALSE(afgebroken);
#ifndef _WIN32
    EXPECT_EQ(afgebroken.reden, "bestand te groot"); // the file size limit that cuts it
#endif
    EXPECT_FALSE(afgebroken.reden.empty());
    EXPECT_EQ(lees_bestand(pad), "{}");
    EXPECT_TRUE(schrijf_instellingen(pad, w));
}

// The window starts on the defaults, says why, and leaves the file as it is
// when the user changed nothing.
TEST_F(MetMap, OnbruikbaarBestandWordtNietOverschreven)
{
    const std::string kapot = "{\n  \"schaal\": \"Radio\",\n  \"ballistiek\": \"vu\",\n}";
    schrijf_instellingenbestand(kapot);
    testing::internal::CaptureStderr();
    const auto m = venster();
    m->resize(1100, 280);
    m->close();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "instellingen-peakmeter.json: onbruikbaar (regel 4: geen geldige JSON), bewaard als "
                  "instellingen-peakmeter.json.kapot; de standaardwaarden gelden"),
              std::string::npos);
    EXPECT_EQ(lees_instellingenbestand(), kapot);
    EXPECT_EQ(lees_bestand(kapot_pad(instellingen_pad())), kapot);
}

TEST_F(MetMap, FailedWriteKeepsTheOldFile)
{
    const std::string oud = R"({"schaal": "Radio", "ballistiek": "vu", "venster": "800x300"})";
    schrijf_instellingenbestand(oud);
    const auto m = venster();
    {
        // The system refuses the new content (steun/platform.h: how on each platform).
        const Schrijffout fout(instellingen_pad());
        testing::internal::CaptureStderr();
        m->close();
        // The failed save is said. On Linux the limit that makes it fail
        // also cuts the captured text at 16 bytes.
        const std::string gezegd = "instellingen niet bewaard in ";
        const std::string vastgelegd = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(vastgelegd.empty());
        const auto n = std::min(vastgelegd.size(), gezegd.size());
        EXPECT_EQ(vastgelegd.substr(0, n), gezegd.substr(0, n));
    }

    EXPECT_EQ(lees_instellingenbestand(), oud);
    const auto inhoud = std::distance(std::filesystem::directory_iterator(map), std::filesystem::directory_iterator{});
    EXPECT_EQ(inhoud, 1) << "no temporary file is left behind";
}
