// The command line: options in any order among the files, "--" ending them,
// the last of a repeated option counting, and every combination that does not
// apply refused with a Dutch line that names the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/opdrachtregel.h"

namespace {

Opdracht lees(std::vector<std::string> args)
{
    args.insert(args.begin(), "korvel-meter");
    return lees_opdrachtregel(args);
}

std::string samen(const std::vector<std::string>& args)
{
    std::string t;
    for (const auto& a : args)
        t += a + " ";
    return t;
}

TEST(Opdrachtregel, AnalyseInElkeVolgorde)
{
    struct Geval {
        std::vector<std::string> args;
        std::vector<std::string> bestanden;
        bool json;
        std::optional<std::string> doel;
    };
    const std::vector<Geval> gevallen = {
        {{"--analyse", "a.wav"}, {"a.wav"}, false, {}},
        {{"--analyse", "--json", "a.wav"}, {"a.wav"}, true, {}},
        {{"a.wav", "--analyse", "--json"}, {"a.wav"}, true, {}},
        {{"--json", "a.wav", "--analyse", "b.wav"}, {"a.wav", "b.wav"}, true, {}},
        {{"--analyse", "--target", "podcast", "a.wav"}, {"a.wav"}, false, "podcast"},
        {{"a.wav", "--target=ebu", "--analyse", "b.wav", "--target", "atsc"}, {"a.wav", "b.wav"}, false, "atsc"},
        // After "--" every word is a file, also one that looks like an option.
        {{"--analyse", "--", "--json", "-j", "a.wav"}, {"--json", "-j", "a.wav"}, false, {}},
        {{"--json", "--analyse", "x.wav", "--", "--target"}, {"x.wav", "--target"}, true, {}},
    };
    for (const Geval& g : gevallen) {
        const Opdracht o = lees(g.args);
        ASSERT_EQ(o.soort, Soort::analyse) << samen(g.args) << o.fout;
        EXPECT_EQ(o.analyse.bestanden, g.bestanden) << samen(g.args);
        EXPECT_EQ(o.analyse.json, g.json) << samen(g.args);
        EXPECT_EQ(o.analyse.doel, g.doel) << samen(g.args);
    }
    const Opdracht o = lees({"--analyse", "a.wav", "-j", "3", "--log", "x.csv", "--report", "-j", "2", "--track", "2"});
    ASSERT_EQ(o.soort, Soort::analyse) << o.fout;
    EXPECT_EQ(o.analyse.taken, 2);
    EXPECT_EQ(o.analyse.spoor, 2);
    EXPECT_EQ(lees({"--analyse", "a.wav"}).analyse.spoor, std::nullopt);
    EXPECT_EQ(o.analyse.log, std::filesystem::path("x.csv"));
    EXPECT_TRUE(o.analyse.rapport);
}

TEST(Opdrachtregel, VensterEnZonderVenster)
{
    Opdracht o = lees({});
    EXPECT_EQ(o.soort, Soort::venster);
    EXPECT_FALSE(o.keuzes.modus_gegeven);

    o = lees({"--mode", "vu", "--device", "1", "--device", "08", "--mode", "ppm", "--loudness", "--target", "podcast",
              "--silence", "12", "--metrics", "9477", "--log", "l.csv"});
    ASSERT_EQ(o.soort, Soort::venster) << o.fout;
    EXPECT_EQ(o.keuzes.modus, Modus::ppm);
    EXPECT_TRUE(o.keuzes.modus_gegeven);
    EXPECT_EQ(o.keuzes.apparaat, "08") << "the last one counts";
    EXPECT_EQ(lees({"--device", "pulse:fm.monitor"}).keuzes.apparaat, "pulse:fm.monitor");
    EXPECT_EQ(o.keuzes.doel, "podcast");
    EXPECT_EQ(lees({"--loudness", "--target", "ebu"}).keuzes.doel, "EBU R128");
    EXPECT_EQ(o.keuzes.stilte, 12);
    ASSERT_TRUE(o.keuzes.metriek);
    EXPECT_EQ(o.keuzes.log, std::filesystem::path("l.csv"));

    o = lees({"--loudness", "--headless", "--target", "eigen"});
    EXPECT_EQ(o.soort, Soort::zonder_venster) << o.fout;
    EXPECT_EQ(o.keuzes.doel, "eigen");

    EXPECT_EQ(lees({"--list", "--loopback"}).soort, Soort::lijst);
    const Opdracht json = lees({"--json", "--list"});
    EXPECT_EQ(json.soort, Soort::lijst) << json.fout;
    EXPECT_TRUE(json.analyse.json);
    EXPECT_EQ(lees({"--json", "--help"}).soort, Soort::hulp);
}

// Each refusal names what is wrong; the line's fragments are checked, as the
// order in which two options are named is the parser's.
TEST(Opdrachtregel, Geweigerd)
{
    struct Geval {
        std::vector<std::string> args;
        std::vector<std::string> delen;
    };
    const std::vector<Geval> gevallen = {
        {{"--analyse", "a.wav", "--headless"}, {"--analyse", "--headless", "gaan niet samen"}},
        {{"--headless", "a.wav", "--analyse"}, {"--analyse", "--headless", "gaan niet samen"}},
        {{"--analyse", "a.wav", "--metrics", "9477"}, {"--analyse", "--metrics", "gaan niet samen"}},
        {{"--silence", "5", "--analyse", "a.wav"}, {"--analyse", "--silence", "gaan niet samen"}},
        {{"--analyse", "a.wav", "--list"}, {"--analyse", "--list", "gaan niet samen"}},
        {{"--analyse", "a.wav", "--device", "1"}, {"--analyse", "--device", "gaan niet samen"}},
        {{"--list", "--mode", "vu"}, {"--list", "--mode", "gaan niet samen"}},
        {{"--list", "--target", "ebu"}, {"--list", "--target", "gaan niet samen"}},
        {{"--json"}, {"--json hoort bij --analyse"}},
        {{"--headless", "-j", "2"}, {"-j hoort bij --analyse"}},
        {{"--headless", "--track", "2"}, {"--track hoort bij --analyse"}},
        {{"--analyse", "a.wav", "--track", "0"}, {"--track: neemt een heel getal van 1 of meer"}},
        {{"a.wav"}, {"een bestand hoort bij --analyse"}},
        {{"--", "a.wav"}, {"een bestand hoort bij --analyse"}},
        {{"--analyse"}, {"--analyse mist een bestand"}},
        {{"--analyse", "--", "--json"}, {}}, // a file named "--json": accepted, see below
        {{"--target", "ebu"}, {"--target hoort bij --analyse, --loudness of --feeds"}},
        {{"--feeds", "f.json"}, {"--feeds", "--headless"}},
        {{"--headless", "--feeds", "f.json", "--device", "1"}, {"--feeds", "--device", "gaan niet samen"}},
        {{"--headless", "--feeds", "f.json", "--log", "x.csv"}, {"--feeds", "--log", "gaan niet samen"}},
        {{"--analyse", "a.wav", "--target", "r128"}, {"--target: neemt \"ebu\", \"atsc\"", "of \"eigen\""}},
        {{"--mode", "peak"}, {"--mode: neemt \"ppm\" of \"vu\""}},
        {{"--device", "twee"}, {"--device: neemt een sleutel (zie --list"}},
        {{"--device", "0x10"}, {"--device: neemt een sleutel"}},
        {{"--device", "pulse:"}, {"--device: neemt een sleutel"}},
        {{"--json"}, {"--json hoort bij --analyse of --list"}},
        {{"--list", "--json", "--device", "1"}, {"--list", "--device", "gaan niet samen"}},
        {{"--silence", "0"}, {"--silence: neemt een heel aantal seconden, 1 tot 86400"}},
        {{"--silence", "2.5"}, {"--silence: neemt een heel aantal seconden"}},
        {{"--analyse", "a.wav", "-j", "0"}, {"-j: neemt een heel getal van 1 of meer"}},
        {{"--metrics", "0"}, {"--metrics: neemt [ADRES:]POORT"}},
        {{"--log", ""}, {"--log: mist een bestandsnaam"}},
        {{"--log"}, {"--log mist een waarde"}},
        {{"--analyse", "a.wav", "--target"}, {"--target mist een waarde"}},
        {{"--list=0"}, {"--list neemt geen waarde"}},
        {{"--list=true"}, {"--list neemt geen waarde"}},
        {{"--analyse", "a.wav", "--report=1"}, {"--report neemt geen waarde"}},
        {{"--onzin"}, {"onverwacht: --onzin"}},
    };
    for (const Geval& g : gevallen) {
        const Opdracht o = lees(g.args);
        if (g.delen.empty()) {
            EXPECT_NE(o.soort, Soort::fout) << samen(g.args) << o.fout;
            continue;
        }
        ASSERT_EQ(o.soort, Soort::fout) << samen(g.args);
        for (const std::string& deel : g.delen)
            EXPECT_NE(o.fout.find(deel), std::string::npos) << samen(g.args) << "-> " << o.fout;
        EXPECT_NE(o.hulp.find("Gebruik"), std::string::npos);
    }
}

// Every option has its text, in Dutch, and no English placeholder.
TEST(Opdrachtregel, Hulp)
{
    const std::string hulp = lees({"--help"}).hulp;
    for (const char* deel :
         {"--mode ppm|vu", "ballistiek", "--target ebu|atsc|streaming|podcast|eigen", "eigen_doel_lufs", "--analyse",
          "BESTAND...", "--device SLEUTEL|NR", "-j N", "Gebruik", "Algemeen"})
        EXPECT_NE(hulp.find(deel), std::string::npos) << deel << "\n" << hulp;
    for (const char* engels : {"TEXT", "Usage", "Options", "Print this help", "INT"})
        EXPECT_EQ(hulp.find(engels), std::string::npos) << engels << "\n" << hulp;
}

} // namespace
