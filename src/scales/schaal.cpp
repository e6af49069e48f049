#include "scales/schaal.h"

#include <cmath>

#include "metering/getal.h"

namespace {

// A number, or a text that holds exactly one decimal number.
std::optional<double> als_getal(const Json& w)
{
    if (w.is_number()) return w.get<double>();
    if (w.is_string()) return lees_getal(w.get_ref<const std::string&>());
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

// Reads a record into s, or explains in Dutch why it cannot.
std::optional<std::string> lees(const Json& r, Schaal& s)
{
    if (!r.is_object()) return "het record is geen object";
    if (!r.contains("knik") || !r["knik"].is_array() || r["knik"].empty())
        return "\"knik\" ontbreekt of is geen lijst met knikpunten";
    for (const auto& k : r["knik"]) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return "een knikpunt is geen paar van twee getallen";
        const double d = k[0].get<double>(), p = k[1].get<double>();
        if (!std::isfinite(d) || !std::isfinite(p)) return "een knikpunt is geen paar van twee getallen";
        // A position off the bar would put levels, ticks and labels beside it.
        if (p < 0.0 || p > 1.0) return "een knikpunt ligt niet tussen 0 en 1 op de balk";
        s.knik.emplace_back(d, p);
    }
    if (!r.contains("labels") || !r["labels"].is_array()) return "\"labels\" ontbreekt of is geen lijst";
    for (const auto& l : r["labels"]) {
        if (!l.is_number() || !std::isfinite(l.get<double>())) return "een label is geen getal";
        s.labels.push_back(l.get<double>());
    }
    if (!r.contains("rood")) return "\"rood\" ontbreekt";
    const auto rood = als_getal(r["rood"]);
    if (!rood) return "\"rood\" is geen getal";
    s.rood_vanaf = *rood;
    if (r.contains("toon")) {
        const auto toon = als_getal(r["toon"]);
        if (!toon) return "\"toon\" is geen getal";
        s.toon_db = *toon;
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
            const auto d = lees_getal(sleutel);
            if (!d) return "de sleutel \"" + sleutel + "\" van \"namen\" is geen getal";
            if (!tekst.is_string()) return "de naam bij \"" + sleutel + "\" is geen tekst";
            s.namen[*d] = tekst.get<std::string>();
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<Schaal, std::string> lees_schaal(const Json& record)
{
    Schaal s;
    if (auto reden = lees(record, s)) return *reden;
    s.db_min = s.knik.front().first;
    s.db_max = s.knik.back().first;
    s.rood_plaats = s.plaats(s.rood_vanaf);
    return s;
}

double Schaal::plaats(double db) const
{
    if (db <= db_min) return 0.0;
    if (db >= db_max) return 1.0;
    for (std::size_t i = 1; i < knik.size(); ++i) {
        const auto [d0, p0] = knik[i - 1];
        const auto [d1, p1] = knik[i];
        // A pair with the same dB twice (a jump) is never reached here: an
        // earlier pair always holds that dB. Halving both differences keeps
        // them finite for breakpoints near the ends of the double range and
        // leaves their ratio exact.
        if (d0 <= db && db <= d1) return p0 + (db / 2 - d0 / 2) / (d1 / 2 - d0 / 2) * (p1 - p0);
    }
    return 1.0;
}

std::string Schaal::cijfer(double db) const
{
    if (auto it = namen.find(db); it != namen.end()) return it->second;
    // Whole numbers are truncated toward zero; printing the truncated double
    // keeps any label, however large, well defined.
    const double heel = std::trunc(db) + 0.0; // -0.5 truncates to -0.0; + 0.0 makes it +0
    if (mintekens) return db == 0.0 ? "0" : vast_getal(heel, 0, 0, true);
    return vast_getal(std::fabs(heel), 0);
}
