// The feeds file: what a sound file gives each feed, and every fault refused
// whole with its line and reason, so that a service never starts on half of
// its feeds.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/feedbestand.h"
#include "steun/bestand.h"

namespace {

namespace fs = std::filesystem;

struct Feeds : ::testing::Test {
    QTemporaryDir tmp;
    fs::path pad = fs::path(tmp.path().toStdString()) / "feeds.json";

    std::variant<std::vector<Feed>, std::string> lees(const std::string& tekst)
    {
        schrijf_bestand(pad, tekst);
        return lees_feeds(pad);
    }
};

TEST_F(Feeds, ElkeFeedKrijgtZijnWaarden)
{
    const std::string elders = pad.parent_path().generic_string() + "/logs/web.csv";
    const auto uit = lees(R"({"feeds": [
  {"naam": "FM", "ingang": "pulse:fm.monitor", "stilte": 10, "stilte_drempel": -45.5,
   "doel": "ebu", "luidheidsalarm": 60, "log": "fm.csv"},
  {"naam": "Web", "ingang": "jack:system", "log": ")" +
                          elders + R"("}
]})");
    ASSERT_TRUE(std::holds_alternative<std::vector<Feed>>(uit)) << std::get<std::string>(uit);
    const auto& f = std::get<std::vector<Feed>>(uit);
    ASSERT_EQ(f.size(), 2U);
    EXPECT_EQ(f[0].naam, "FM");
    EXPECT_EQ(f[0].ingang, "pulse:fm.monitor");
    EXPECT_EQ(f[0].stilte, 10);
    EXPECT_EQ(f[0].stilte_drempel, -45.5);
    EXPECT_EQ(f[0].doel, "EBU R128");
    EXPECT_EQ(f[0].luidheidsalarm, 60);
    // A relative log lies beside the feeds file, wherever the service starts.
    EXPECT_EQ(f[0].log, pad.parent_path() / "fm.csv");
    EXPECT_EQ(f[1].log, fs::path(elders));
    EXPECT_FALSE(f[1].stilte || f[1].stilte_drempel || f[1].doel || f[1].luidheidsalarm);
}

struct Fout {
    const char* tekst;
    const char* verwacht; // part of the message, "regel N: …" included
};

class Weigert : public Feeds, public ::testing::WithParamInterface<Fout> {};

TEST_P(Weigert, MetRegelEnReden)
{
    const auto uit = lees(GetParam().tekst);
    ASSERT_TRUE(std::holds_alternative<std::string>(uit));
    const std::string& fout = std::get<std::string>(uit);
    EXPECT_NE(fout.find(GetParam().verwacht), std::string::npos) << fout;
    EXPECT_NE(fout.find("feeds.json: regel "), std::string::npos) << fout;
}

INSTANTIATE_TEST_SUITE_P(
    Feedbestand, Weigert,
    ::testing::Values(
        Fout{"{\"feeds\": [\n  {\"naam\": \"FM\",}\n]}", "regel 2"}, // not JSON
        Fout{"[]", "regel 1: geen JSON-object"}, Fout{"{\"feeds\": []}", "minstens een feed"},
        Fout{"{\"feed\": [{\"naam\": \"FM\", \"ingang\": \"a:b\"}]}", "onbekende sleutel \"feed\""},
        Fout{"{\"feeds\": [\n {\"naam\": \"FM\", \"ingang\": \"a:b\"},\n 7\n]}", "regel 3: feed 2 is geen JSON-object"},
        Fout{"{\"feeds\": [\n {\"naam\": \"FM\",\n  \"ingang\": \"a:b\",\n  \"stilt\": 5}\n]}",
             "regel 4: feed 1: \"stilt\" is onbekend"},
        Fout{"{\"feeds\": [\n {\"ingang\": \"a:b\"}\n]}", "regel 2: feed 1: \"naam\" ontbreekt"},
        Fout{"{\"feeds\": [{\"naam\": \"FM\", \"ingang\": \"\"}]}", "\"ingang\" moet een tekst zijn"},
        Fout{"{\"feeds\": [{\"naam\": \"F\\nM\", \"ingang\": \"a:b\"}]}", "\"naam\" moet een tekst zijn"},
        Fout{"{\"feeds\": [\n {\"naam\": \"FM\", \"ingang\": \"a:b\"},\n {\"naam\": \"FM\", \"ingang\": \"c:d\"}\n]}",
             "regel 3: feed 2: \"naam\" \"FM\" komt al eerder voor"},
        Fout{"{\"feeds\": [{\"naam\": \"FM\", \"ingang\": \"a:b\", \"stilte\": 2.5}]}", "\"stilte\" moet een heel"},
        Fout{"{\"feeds\": [{\"naam\": \"FM\", \"ingang\": \"a:b\", \"stilte\": 0}]}", "\"stilte\" moet een heel"},
        Fout{"{\"feeds\": [{\"naam\": \"FM\", \"ingang\": \"a:b\", \"stilte_drempel\": 0}]}",
             "\"stilte_drempel\" moet een getal van -120 tot -10"},
        Fout{"{\"feeds\": [{\"naam\": \"FM\", \"ingang\": \"a:b\", \"doel\": \"EBU\"}]}",
             "\"doel\" moet een van deze zijn: ebu, atsc"},
        Fout{"{\"feeds\": [{\"naam\": \"FM\", \"ingang\": \"a:b\", \"luidheidsalarm\": \"60\"}]}",
             "\"luidheidsalarm\" moet een heel"},
        Fout{"{\"feeds\": [\n {\"naam\": \"A\", \"ingang\": \"a:b\", \"log\": \"x.csv\"},\n"
             " {\"naam\": \"B\", \"ingang\": \"c:d\",\n  \"log\": \"./x.csv\"}\n]}",
             "regel 4: feed 2: \"log\" \"./x.csv\" is al de log van een andere feed"}));

TEST_F(Feeds, OnleesbaarBestand)
{
    const auto uit = lees_feeds(pad / "bestaat-niet.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(uit));
}

} // namespace
