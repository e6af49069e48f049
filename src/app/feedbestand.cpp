#include "app/feedbestand.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "app/analyse_opdracht.h"
#include "bestand/json_bestand.h"
#include "bestand/padtekst.h"
#include "metering/stiltewacht.h"

namespace {

constexpr int LUIDHEIDSALARM_MAX_S = 86400;

const std::set<std::string, std::less<>> SLEUTELS{"naam", "ingang",         "stilte", "stilte_drempel",
                                                  "doel", "luidheidsalarm", "log"};

// Where a fault lies in the file's text: the line of feed `feed` (0-based)
// in the "feeds" array, or of its member `sleutel` when given. The file has
// been read as JSON already, so the scan may trust its shape: the top object
// holds nothing but "feeds", so the feeds are the values at depth 2.
std::size_t regel_van(const std::string& tekst, std::size_t feed, const std::string& sleutel = {})
{
    std::size_t regel = 1, gevonden = 0, diepte = 0;
    std::optional<std::size_t> in_feed; // the line where the feed sought begins
    bool in_tekst = false, ontsnapt = false, in_element = false;
    std::string woord; // the string being read, to find the key
    const auto element_begint = [&]() {
        if (diepte != 2 || in_element) return false;
        in_element = true;
        if (gevonden++ != feed) return false;
        in_feed = regel;
        return sleutel.empty();
    };
    for (const char c : tekst) {
        if (c == '\n') ++regel;
        if (in_tekst) {
            if (ontsnapt) {
                ontsnapt = false;
            } else if (c == '\\') {
                ontsnapt = true;
            } else if (c == '"') {
                in_tekst = false;
                if (in_feed && diepte == 3 && !sleutel.empty() && woord == sleutel) return regel;
            } else {
                woord += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == ',' && diepte == 2) {
            if (in_feed) return *in_feed;
            in_element = false;
            continue;
        }
        if (c == '}' || c == ']') {
            --diepte;
            if (in_feed && diepte <= 2) return *in_feed;
            continue;
        }
        if (element_begint()) return regel;
        if (c == '"') {
            in_tekst = true;
            woord.clear();
        } else if (c == '{' || c == '[') {
            ++diepte;
        }
    }
    return in_feed.value_or(1);
}

std::optional<int> heel_getal(const nlohmann::ordered_json& w, int laagste, int hoogste)
{
    if (!w.is_number()) return std::nullopt;
    const double d = w.get<double>();
    if (d != std::floor(d) || d < laagste || d > hoogste) return std::nullopt;
    return static_cast<int>(d);
}

bool heeft_stuurteken(const std::string& t)
{
    return std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

} // namespace

std::variant<std::vector<Feed>, std::string> lees_feeds(const std::filesystem::path& pad)
{
    const auto fout = [&](std::size_t regel, const std::string& reden) {
        return pad_tekst(pad) + ": regel " + std::to_string(regel) + ": " + reden;
    };
    nlohmann::ordered_json j;
    try {
        j = lees_json(pad);
    } catch (const Jsonfout& e) {
        return std::string(e.what());
    }
    std::string tekst;
    if (std::ifstream in(pad, std::ios::binary); in) tekst.assign(std::istreambuf_iterator<char>(in), {});

    if (!j.is_object()) return fout(1, "geen JSON-object met \"feeds\"");
    for (const auto& [sleutel, waarde] : j.items()) {
        if (sleutel != "feeds") return fout(1, "onbekende sleutel \"" + sleutel + "\" (alleen \"feeds\")");
    }
    if (!j.contains("feeds") || !j["feeds"].is_array() || j["feeds"].empty())
        return fout(1, "\"feeds\" moet een lijst met minstens een feed zijn");

    std::vector<Feed> feeds;
    std::set<std::string> namen;
    std::set<std::filesystem::path> logs;
    const auto& lijst = j["feeds"];
    for (std::size_t i = 0; i < lijst.size(); ++i) {
        const auto& f = lijst[i];
        const std::string wie = "feed " + std::to_string(i + 1);
        if (!f.is_object()) return fout(regel_van(tekst, i), wie + " is geen JSON-object");
        const auto mis = [&](const std::string& sleutel, const std::string& reden) {
            return fout(regel_van(tekst, i, sleutel), wie + ": \"" + sleutel + "\" " + reden);
        };
        for (const auto& [sleutel, waarde] : f.items()) {
            if (!SLEUTELS.contains(sleutel)) return mis(sleutel, "is onbekend");
        }
        Feed feed;
        for (const char* nodig : {"naam", "ingang"}) {
            if (!f.contains(nodig)) return fout(regel_van(tekst, i), wie + ": \"" + nodig + "\" ontbreekt");
            if (!f[nodig].is_string() || f[nodig].get<std::string>().empty() ||
                heeft_stuurteken(f[nodig].get<std::string>()))
                return mis(nodig, "moet een tekst zijn, niet leeg en zonder stuurtekens");
        }
        feed.naam = f["naam"].get<std::string>();
        feed.ingang = f["ingang"].get<std::string>();
        if (!namen.insert(feed.naam).second) return mis("naam", "\"" + feed.naam + "\" komt al eerder voor");
        if (f.contains("stilte")) {
            feed.stilte = heel_getal(f["stilte"], 1, STILTE_MAX_S);
            if (!feed.stilte)
                return mis("stilte", "moet een heel aantal seconden zijn, 1 tot " + std::to_string(STILTE_MAX_S));
        }
        if (f.contains("stilte_drempel")) {
            const auto& d = f["stilte_drempel"];
            if (!d.is_number() || !stilte_drempel_geldig(d.get<double>()))
                return mis("stilte_drempel", "moet een getal van " +
                                                 std::to_string(static_cast<int>(STILTE_DREMPEL_MIN)) + " tot " +
                                                 std::to_string(static_cast<int>(STILTE_DREMPEL_MAX)) + " dBFS zijn");
            feed.stilte_drempel = d.get<double>();
        }
        if (f.contains("doel")) {
            const auto& namen_doel = analyse_doelnamen();
            const auto& d = f["doel"];
            if (!d.is_string() ||
                std::find(namen_doel.begin(), namen_doel.end(), d.get<std::string>()) == namen_doel.end()) {
                std::string keus;
                for (const auto& n : namen_doel)
                    keus += (keus.empty() ? "" : ", ") + n;
                return mis("doel", "moet een van deze zijn: " + keus);
            }
            feed.doel = doel_van_opdrachtnaam(d.get<std::string>());
        }
        if (f.contains("luidheidsalarm")) {
            feed.luidheidsalarm = heel_getal(f["luidheidsalarm"], 1, LUIDHEIDSALARM_MAX_S);
            if (!feed.luidheidsalarm)
                return mis("luidheidsalarm",
                           "moet een heel aantal seconden zijn, 1 tot " + std::to_string(LUIDHEIDSALARM_MAX_S));
        }
        if (f.contains("log")) {
            const auto& l = f["log"];
            if (!l.is_string() || l.get<std::string>().empty()) return mis("log", "moet een bestandsnaam zijn");
            const std::string t = l.get<std::string>();
            std::filesystem::path p(std::u8string(t.begin(), t.end()));
            if (p.is_relative()) p = pad.parent_path() / p;
            p = p.lexically_normal();
            if (!logs.insert(p).second) return mis("log", "\"" + t + "\" is al de log van een andere feed");
            feed.log = p;
        }
        feeds.push_back(std::move(feed));
    }
    return feeds;
}
