#include "app/metriekpagina.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A sample value: the shortest text that reads back as the same double,
// always with a decimal point whatever the locale; the format's own words for
// the values that are not finite (loudness of digital silence is -Inf).
std::string getal(double w)
{
    if (std::isnan(w)) return "NaN";
    if (std::isinf(w)) return w > 0 ? "+Inf" : "-Inf";
    char tekst[32];
    const auto uit = std::to_chars(tekst, tekst + sizeof tekst, w);
    return std::string(tekst, uit.ptr);
}

struct Monster {
    std::string labels; // "" or {naam="waarde",…}
    std::string waarde;
};

// A label set: the feed's first, when the meter measures feeds, then the metric's own.
std::string labels(const std::optional<std::string>& feed, std::string_view naam = {}, std::string_view waarde = {})
{
    std::string l;
    if (feed) l = "feed=\"" + labelwaarde(*feed) + "\"";
    if (!naam.empty()) {
        if (!l.empty()) l += ",";
        l += std::string(naam) + "=\"" + labelwaarde(waarde) + "\"";
    }
    return l.empty() ? l : "{" + l + "}";
}

// The page: each metric with its help and type line once and the samples of
// every feed; nothing at all of a metric without a sample.
class Pagina {
public:
    explicit Pagina(const std::vector<Metriekwaarden>& w) : feeds(w) {}

    template <typename Monsters>
    void metriek(std::string_view naam, std::string_view soort, std::string_view hulp, Monsters van)
    {
        std::vector<Monster> monsters;
        for (const auto& w : feeds) {
            for (auto& m : van(w))
                monsters.push_back(std::move(m));
        }
        if (monsters.empty()) return;
        tekst.append("# HELP ").append(naam).append(" ").append(hulp).append("\n");
        tekst.append("# TYPE ").append(naam).append(" ").append(soort).append("\n");
        for (const auto& m : monsters)
            tekst.append(naam).append(m.labels).append(" ").append(m.waarde).append("\n");
    }

    template <typename Waarde> void meting(std::string_view naam, std::string_view hulp, Waarde van)
    {
        metriek(naam, "gauge", hulp, [&](const Metriekwaarden& w) {
            const std::optional<double> g = van(w);
            return g ? std::vector<Monster>{{labels(w.feed), getal(*g)}} : std::vector<Monster>{};
        });
    }

    template <typename Waarde> void teller(std::string_view naam, std::string_view hulp, Waarde van)
    {
        metriek(naam, "counter", hulp, [&](const Metriekwaarden& w) {
            const std::optional<std::uint64_t> n = van(w);
            return n ? std::vector<Monster>{{labels(w.feed), std::to_string(*n)}} : std::vector<Monster>{};
        });
    }

    std::string tekst;

private:
    const std::vector<Metriekwaarden>& feeds;
};

constexpr const char* KANAAL[2] = {"L", "R"};

template <typename T, typename Tekst>
std::vector<Monster> per_kanaal(const Metriekwaarden& m, const std::array<std::optional<T>, 2>& w, Tekst tekst)
{
    std::vector<Monster> monsters;
    for (int k = 0; k < 2; ++k) {
        if (w[k]) monsters.push_back({labels(m.feed, "channel", KANAAL[k]), tekst(*w[k])});
    }
    return monsters;
}

std::optional<double> als_getal(const std::optional<bool>& w)
{
    if (!w) return std::nullopt;
    return *w ? 1.0 : 0.0;
}

// The length of the UTF-8 sequence that starts at t[i], or 0 when it is not
// a valid one (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, or past U+10FFFF).
std::size_t utf8_lengte(std::string_view t, std::size_t i)
{
    const auto b = [&](std::size_t j) { return static_cast<unsigned char>(t[j]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char laag = 0x80, hoog = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) laag = 0xA0;
        if (c == 0xED) hoog = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) laag = 0x90;
        if (c == 0xF4) hoog = 0x8F;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    if (b(i + 1) < laag || b(i + 1) > hoog) return 0;
    for (std::size_t j = 2; j < n; ++j) {
        if (b(i + j) < 0x80 || b(i + j) > 0xBF) return 0;
    }
    return n;
}

} // namespace

std::string labelwaarde(std::string_view tekst)
{
    std::string uit;
    uit.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size();) {
        const std::size_t n = utf8_lengte(tekst, i);
        if (n == 0) {
            uit += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (n == 1 && tekst[i] == '\\') {
            uit += "\\\\";
        } else if (n == 1 && tekst[i] == '"') {
            uit += "\\\"";
        } else if (n == 1 && tekst[i] == '\n') {
            uit += "\\n";
        } else {
            uit.append(tekst.substr(i, n));
        }
        i += n;
    }
    return uit;
}

std::string metriekpagina(const Metriekwaarden& w, std::string_view versie, std::optional<double> laatste_cyclus_s)
{
    return metriekpagina(std::vector<Metriekwaarden>{w}, versie, laatste_cyclus_s);
}

std::string metriekpagina(const std::vector<Metriekwaarden>& feeds, std::string_view versie,
                          std::optional<double> laatste_cyclus_s)
{
    using W = const Metriekwaarden&;
    Pagina p(feeds);
    p.metriek("korvel_sample_peak_dbfs", "gauge", "Hoogste samplepiek van de laatste hele seconde per kanaal, dBFS.",
              [](W w) { return per_kanaal(w, w.piek_dbfs, getal); });
    p.metriek("korvel_level_dbfs", "gauge", "Stand van de meter nu, met zijn ballistiek, per kanaal, dBFS.",
              [](W w) { return per_kanaal(w, w.niveau_dbfs, getal); });
    p.metriek("korvel_overs_total", "counter", "Oversturingen per kanaal sinds de start.",
              [](W w) { return per_kanaal(w, w.overs, [](std::uint64_t n) { return std::to_string(n); }); });
    p.meting("korvel_correlation", "Fasecorrelatie van links en rechts, -1 tot +1.", [](W w) { return w.correlatie; });
    p.meting("korvel_loudness_momentary_lufs", "Momentane luidheid (M, 400 ms), LUFS.",
             [](W w) { return w.momentaan_lufs; });
    p.meting("korvel_loudness_shortterm_lufs", "Kortetermijnluidheid (S, 3 s), LUFS.", [](W w) { return w.kort_lufs; });
    p.meting("korvel_loudness_integrated_lufs", "Geïntegreerde luidheid (I) sinds de start of Wis, LUFS.",
             [](W w) { return w.geintegreerd_lufs; });
    p.meting("korvel_loudness_range_lu", "Luidheidsbereik (LRA) sinds de start of Wis, LU.",
             [](W w) { return w.bereik_lu; });
    p.meting("korvel_true_peak_dbtp", "Hoogste ware piek (TP) sinds de start of Wis, dBTP.",
             [](W w) { return w.ware_piek_dbtp; });
    p.meting("korvel_loudness_target_lufs", "Het gekozen luidheidsdoel, LUFS.", [](W w) { return w.doel_lufs; });
    p.meting("korvel_loudness_tolerance_lu", "Toegestane afwijking van het doel naar elke kant, LU.",
             [](W w) { return w.tolerantie_lu; });
    p.meting("korvel_true_peak_ceiling_dbtp", "Plafond van het doel voor de ware piek, dBTP.",
             [](W w) { return w.plafond_dbtp; });
    p.meting("korvel_loudness_alarm", "Luidheidsalarm: 1 zolang S te lang buiten de band van het doel ligt, anders 0.",
             [](W w) { return als_getal(w.luidheidsalarm); });
    p.teller("korvel_loudness_alarms_total", "Luidheidsalarmen sinds de start.",
             [](W w) { return w.luidheidsalarmen; });
    p.meting("korvel_silence_seconds", "Duur van de huidige stilte in seconden, 0 zolang er geluid is.",
             [](W w) { return w.stilte_s; });
    p.meting("korvel_silence_alarm", "Stiltealarm: 1 zolang het aan staat, anders 0.",
             [](W w) { return als_getal(w.stiltealarm); });
    p.teller("korvel_silence_alarms_total", "Stiltealarmen sinds de start.", [](W w) { return w.stiltealarmen; });
    p.meting("korvel_capture_active", "1 zolang er blokken van een echte ingang komen, anders 0.",
             [](W w) { return std::optional(w.opname_actief ? 1.0 : 0.0); });
    p.meting("korvel_input_up",
             "1 zolang de ingang er is, 0 zolang hij weg is of de meter erop wacht (geen stilte: een verlies).",
             [](W w) { return std::optional(w.ingang_op ? 1.0 : 0.0); });
    p.teller("korvel_capture_reopens_total", "Heropeningen van de ingang sinds de start.",
             [](W w) { return std::optional(w.heropeningen); });
    p.metriek("korvel_input_info", "gauge", "De gemeten ingang.", [](W w) {
        return w.ingang ? std::vector<Monster>{{labels(w.feed, "input", *w.ingang), "1"}} : std::vector<Monster>{};
    });
    // The process's own figures, once, whatever the number of feeds.
    const std::vector<Metriekwaarden> proces(1);
    Pagina eenmaal(proces);
    eenmaal.meting("korvel_last_cycle_timestamp_seconds",
                   "Tijd van de laatste weergavecyclus, seconden sinds 1970 (UTC); staat stil als de meter hangt.",
                   [&](W) { return laatste_cyclus_s; });
    eenmaal.metriek("korvel_build_info", "gauge", "Versie van Korvel-meter.", [&](W) {
        return std::vector<Monster>{{labels(std::nullopt, "version", versie), "1"}};
    });
    return p.tekst + eenmaal.tekst;
}
