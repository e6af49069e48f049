#include "scales/schalen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

Json ingebouwd(double rood)
{
    return Json{
        {"knik", Json::array({{-60, 0.0}, {-50, 0.072}, {-40, 0.172}, {-35, 0.25}, {-30, 0.337}, {0, 1.0}})},
        {"labels", Json::array({-60, -50, -40, -35, -30, -20, -15, -12, -9, -6, -3, 0})},
        {"rood", rood},
        {"toon", -9.0},
        {"eenheid_bij", -25.0},
        {"mintekens", false},
        {"namen", Json::object()},
    };
}

// The complete set of values of one scale, so that activation is all or nothing.
struct Schaal {
    std::vector<std::pair<double, double>> knik;
    std::vector<double> labels;
    std::map<double, std::string> namen;
    double rood = 0.0;
    std::optional<double> eenheid_bij;
    bool mintekens = false;
    double toon = -9.0;
};

// A number, or a text that holds exactly one decimal number.
std::optional<double> als_getal(const Json& w)
{
    if (w.is_number()) {
        return w.get<double>();
    }
    if (w.is_string()) {
        const auto& s = w.get_ref<const std::string&>();
        char* eind = nullptr;
        double d = std::strtod(s.c_str(), &eind);
        while (eind && *eind == ' ') {
            ++eind;
        }
        if (!s.empty() && eind && *eind == '\0' && std::isfinite(d)) {
            return d;
        }
    }
    return std::nullopt;
}

bool waar(const Json& w)
{
    if (w.is_null()) return false;
    if (w.is_boolean()) return w.get<bool>();
    if (w.is_number()) return w.get<double>() != 0.0;
    if (w.is_string() || w.is_array() || w.is_object()) return !w.empty();
    return true;
}

// Reads a record into a Schaal, or explains in Dutch why it cannot.
std::optional<std::string> lees_schaal(const Json& r, Schaal& s)
{
    if (!r.is_object()) return "het record is geen object";
    if (!r.contains("knik") || !r["knik"].is_array() || r["knik"].empty())
        return "\"knik\" ontbreekt of is geen lijst met knikpunten";
    for (const auto& k : r["knik"]) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return "een knikpunt is geen paar van twee getallen";
        double d = k[0].get<double>(), p = k[1].get<double>();
        if (!std::isfinite(d) || !std::isfinite(p)) return "een knikpunt is geen paar van twee getallen";
        // A position off the bar would put levels, ticks and labels beside it.
        if (p < 0.0 || p > 1.0) return "een knikpunt ligt niet tussen 0 en 1 op de balk";
        s.knik.emplace_back(d, p);
    }
    for (std::size_t i = 1; i < s.knik.size(); ++i) {
        if (s.knik[i].first == s.knik[i - 1].first) return "twee knikpunten naast elkaar hebben dezelfde dB";
    }
    if (!r.contains("labels") || !r["labels"].is_array()) return "\"labels\" ontbreekt of is geen lijst";
    for (const auto& l : r["labels"]) {
        if (!l.is_number() || !std::isfinite(l.get<double>())) return "een label is geen getal";
        s.labels.push_back(l.get<double>());
    }
    if (!r.contains("rood")) return "\"rood\" ontbreekt";
    auto rood = als_getal(r["rood"]);
    if (!rood) return "\"rood\" is geen getal";
    s.rood = *rood;
    if (r.contains("toon")) {
        auto toon = als_getal(r["toon"]);
        if (!toon) return "\"toon\" is geen getal";
        s.toon = *toon;
    }
    if (r.contains("eenheid_bij") && !r["eenheid_bij"].is_null()) {
        const auto& e = r["eenheid_bij"];
        if (!e.is_number() || !std::isfinite(e.get<double>())) return "\"eenheid_bij\" is geen getal of null";
        s.eenheid_bij = e.get<double>();
    }
    if (r.contains("mintekens")) s.mintekens = waar(r["mintekens"]);
    if (r.contains("namen") && !r["namen"].is_null()) {
        if (!r["namen"].is_object()) return "\"namen\" is geen object";
        for (const auto& [sleutel, tekst] : r["namen"].items()) {
            auto d = als_getal(Json(sleutel));
            if (!d) return "de sleutel \"" + sleutel + "\" van \"namen\" is geen getal";
            if (!tekst.is_string()) return "de naam bij \"" + sleutel + "\" is geen tekst";
            s.namen[*d] = tekst.get<std::string>();
        }
    }
    return std::nullopt;
}

} // namespace

Json ingebouwde_schalen() { return Json{{"TV broadcast", ingebouwd(-9.0)}, {"Radio", ingebouwd(0.0)}}; }

Json SCHALEN = ingebouwde_schalen();

std::vector<std::pair<double, double>> SCHAAL;
std::vector<double> LABELS;
std::map<double, std::string> NAMEN;
double ROOD_VANAF = 0.0;
std::optional<double> EENHEID_BIJ;
bool MINTEKENS = false;
std::atomic<double> TOON_DB{-9.0};
double DB_MIN = -60.0;
double DB_MAX = 0.0;
double ROOD_PLAATS = 1.0;

namespace {

// Until the meter chooses its scale, the first built-in one is active, so the
// active values always describe a usable scale. (Defined after the values it
// sets: within this file they are initialised in order.)
[[maybe_unused]] const bool EERSTE_SCHAAL_ACTIEF = !zet_schaal(SCHALEN.begin().key());

} // namespace

std::optional<std::string> zet_schaal(const std::string& naam)
{
    if (!SCHALEN.contains(naam)) return "onbekende schaal";
    Schaal s;
    if (auto reden = lees_schaal(SCHALEN[naam], s)) return reden;

    SCHAAL = std::move(s.knik);
    LABELS = std::move(s.labels);
    NAMEN = std::move(s.namen);
    ROOD_VANAF = s.rood;
    EENHEID_BIJ = s.eenheid_bij;
    MINTEKENS = s.mintekens;
    TOON_DB.store(s.toon);
    DB_MIN = SCHAAL.front().first;
    DB_MAX = SCHAAL.back().first;
    ROOD_PLAATS = plaats(ROOD_VANAF);
    return std::nullopt;
}

double plaats(double db)
{
    if (db <= DB_MIN) return 0.0;
    if (db >= DB_MAX) return 1.0;
    for (std::size_t i = 1; i < SCHAAL.size(); ++i) {
        auto [d0, p0] = SCHAAL[i - 1];
        auto [d1, p1] = SCHAAL[i];
        if (d0 <= db && db <= d1) return p0 + (db - d0) / (d1 - d0) * (p1 - p0);
    }
    return 1.0;
}

std::string cijfer(double db)
{
    if (auto it = NAMEN.find(db); it != NAMEN.end()) return it->second;
    // Whole numbers are truncated toward zero; printing the truncated double
    // keeps any label, however large, well defined.
    double heel = std::trunc(db) + 0.0; // -0.5 truncates to -0.0; + 0.0 makes it +0
    char buf[400];
    if (MINTEKENS) {
        if (db == 0.0) return "0";
        std::snprintf(buf, sizeof buf, "%+.0f", heel);
    } else {
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(heel));
    }
    return buf;
}

double lin2db(double v) { return 20.0 * std::log10(std::max(v, 1e-07)); }

double db2lin(double d) { return std::pow(10.0, d / 20.0); }
