// The metrics page: Prometheus's text format with a help and type line per
// metric, figures that were not measured left out, numbers with a decimal
// point under every locale, and label values that stay valid whatever the
// input's name holds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "app/metriekpagina.h"

namespace {

Metriekwaarden gemeten()
{
    Metriekwaarden w;
    w.piek_dbfs = {-14.0, -14.25};
    w.niveau_dbfs = {-15.5, -16.0};
    w.overs = {3, 0};
    w.correlatie = 0.98;
    w.momentaan_lufs = -14.7;
    w.kort_lufs = -14.69;
    w.geintegreerd_lufs = -14.7;
    w.bereik_lu = 0.0;
    w.ware_piek_dbtp = -13.9;
    w.doel_lufs = -14.0;
    w.tolerantie_lu = 1.0;
    w.plafond_dbtp = -1.0;
    w.stilte_s = 0.0;
    w.stiltealarm = false;
    w.stiltealarmen = 2;
    w.opname_actief = true;
    w.ingang_op = true;
    w.heropeningen = 1;
    w.ingang = "system";
    return w;
}

// The names of the metrics that have a sample on the page.
std::set<std::string> namen(const std::string& pagina)
{
    std::set<std::string> uit;
    std::istringstream regels(pagina);
    for (std::string regel; std::getline(regels, regel);) {
        if (regel.empty() || regel[0] == '#') continue;
        uit.insert(regel.substr(0, regel.find_first_of("{ ")));
    }
    return uit;
}

TEST(Metriekpagina, GemetenPagina)
{
    EXPECT_EQ(metriekpagina(gemeten(), "0.1.0"),
              "# HELP korvel_sample_peak_dbfs Hoogste samplepiek van de laatste hele seconde per kanaal, dBFS.\n"
              "# TYPE korvel_sample_peak_dbfs gauge\n"
              "korvel_sample_peak_dbfs{channel=\"L\"} -14\n"
              "korvel_sample_peak_dbfs{channel=\"R\"} -14.25\n"
              "# HELP korvel_level_dbfs Stand van de meter nu, met zijn ballistiek, per kanaal, dBFS.\n"
              "# TYPE korvel_level_dbfs gauge\n"
              "korvel_level_dbfs{channel=\"L\"} -15.5\n"
              "korvel_level_dbfs{channel=\"R\"} -16\n"
              "# HELP korvel_overs_total Oversturingen per kanaal sinds de start.\n"
              "# TYPE korvel_overs_total counter\n"
              "korvel_overs_total{channel=\"L\"} 3\n"
              "korvel_overs_total{channel=\"R\"} 0\n"
              "# HELP korvel_correlation Fasecorrelatie van links en rechts, -1 tot +1.\n"
              "# TYPE korvel_correlation gauge\n"
              "korvel_correlation 0.98\n"
              "# HELP korvel_loudness_momentary_lufs Momentane luidheid (M, 400 ms), LUFS.\n"
              "# TYPE korvel_loudness_momentary_lufs gauge\n"
              "korvel_loudness_momentary_lufs -14.7\n"
              "# HELP korvel_loudness_shortterm_lufs Kortetermijnluidheid (S, 3 s), LUFS.\n"
              "# TYPE korvel_loudness_shortterm_lufs gauge\n"
              "korvel_loudness_shortterm_lufs -14.69\n"
              "# HELP korvel_loudness_integrated_lufs Geïntegreerde luidheid (I) sinds de start of Wis, LUFS.\n"
              "# TYPE korvel_loudness_integrated_lufs gauge\n"
              "korvel_loudness_integrated_lufs -14.7\n"
              "# HELP korvel_loudness_range_lu Luidheidsbereik (LRA) sinds de start of Wis, LU.\n"
              "# TYPE korvel_loudness_range_lu gauge\n"
              "korvel_loudness_range_lu 0\n"
              "# HELP korvel_true_peak_dbtp Hoogste ware piek (TP) sinds de start of Wis, dBTP.\n"
              "# TYPE korvel_true_peak_dbtp gauge\n"
              "korvel_true_peak_dbtp -13.9\n"
              "# HELP korvel_loudness_target_lufs Het gekozen luidheidsdoel, LUFS.\n"
              "# TYPE korvel_loudness_target_lufs gauge\n"
              "korvel_loudness_target_lufs -14\n"
              "# HELP korvel_loudness_tolerance_lu Toegestane afwijking van het doel naar elke kant, LU.\n"
              "# TYPE korvel_loudness_tolerance_lu gauge\n"
              "korvel_loudness_tolerance_lu 1\n"
              "# HELP korvel_true_peak_ceiling_dbtp Plafond van het doel voor de ware piek, dBTP.\n"
              "# TYPE korvel_true_peak_ceiling_dbtp gauge\n"
              "korvel_true_peak_ceiling_dbtp -1\n"
              "# HELP korvel_silence_seconds Duur van de huidige stilte in seconden, 0 zolang er geluid is.\n"
              "# TYPE korvel_silence_seconds gauge\n"
              "korvel_silence_seconds 0\n"
              "# HELP korvel_silence_alarm Stiltealarm: 1 zolang het aan staat, anders 0.\n"
              "# TYPE korvel_silence_alarm gauge\n"
              "korvel_silence_alarm 0\n"
              "# HELP korvel_silence_alarms_total Stiltealarmen sinds de start.\n"
              "# TYPE korvel_silence_alarms_total counter\n"
              "korvel_silence_alarms_total 2\n"
              "# HELP korvel_capture_active 1 zolang er blokken van een echte ingang komen, anders 0.\n"
              "# TYPE korvel_capture_active gauge\n"
              "korvel_capture_active 1\n"
              "# HELP korvel_input_up 1 zolang de ingang er is, 0 zolang hij weg is of de meter erop wacht (geen "
              "stilte: een verlies).\n"
              "# TYPE korvel_input_up gauge\n"
              "korvel_input_up 1\n"
              "# HELP korvel_capture_reopens_total Heropeningen van de ingang sinds de start.\n"
              "# TYPE korvel_capture_reopens_total counter\n"
              "korvel_capture_reopens_total 1\n"
              "# HELP korvel_input_info De gemeten ingang.\n"
              "# TYPE korvel_input_info gauge\n"
              "korvel_input_info{input=\"system\"} 1\n"
              "# HELP korvel_build_info Versie van Korvel-meter.\n"
              "# TYPE korvel_build_info gauge\n"
              "korvel_build_info{version=\"0.1.0\"} 1\n");
}

// What each state leaves on the page: a figure that was not measured is
// absent, never a made-up number.
TEST(Metriekpagina, ToestandenLatenOngemetenWeg)
{
    const std::set<std::string> altijd = {"korvel_capture_active", "korvel_input_up", "korvel_capture_reopens_total",
                                          "korvel_build_info"};
    const std::set<std::string> doel = {"korvel_loudness_target_lufs", "korvel_loudness_tolerance_lu",
                                        "korvel_true_peak_ceiling_dbtp"};
    // The demo picture with --loudness --silence: nothing is measured, the
    // target is still chosen and the alarm is off.
    Metriekwaarden demo;
    demo.doel_lufs = -23.0;
    demo.tolerantie_lu = 1.0;
    demo.plafond_dbtp = -1.0;
    demo.stiltealarm = false;
    demo.stiltealarmen = 0;
    // A lost input: its name and counts stay, the figures go.
    Metriekwaarden weg = demo;
    weg.ingang = "system";
    weg.overs = {4, 1};
    weg.heropeningen = 3;
    // Capture with --loudness before its first block, without --silence.
    Metriekwaarden vroeg = gemeten();
    vroeg.momentaan_lufs = vroeg.kort_lufs = vroeg.geintegreerd_lufs = vroeg.bereik_lu = vroeg.ware_piek_dbtp =
        std::nullopt;
    vroeg.stilte_s = std::nullopt;
    vroeg.stiltealarm = std::nullopt;
    vroeg.stiltealarmen = std::nullopt;
    // Without --loudness or --silence.
    Metriekwaarden kaal = vroeg;
    kaal.doel_lufs = kaal.tolerantie_lu = kaal.plafond_dbtp = std::nullopt;
    // One channel measured alone.
    Metriekwaarden links = kaal;
    links.piek_dbfs[1] = links.niveau_dbfs[1] = std::nullopt;
    links.overs[1] = std::nullopt;

    const auto met = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::set<std::string> niveaus = {"korvel_sample_peak_dbfs", "korvel_level_dbfs", "korvel_overs_total",
                                           "korvel_correlation", "korvel_input_info"};
    struct Geval {
        const char* naam;
        Metriekwaarden w;
        std::set<std::string> verwacht;
    };
    for (const Geval& g : {
             Geval{"demo", demo, met(met(altijd, doel), {"korvel_silence_alarm", "korvel_silence_alarms_total"})},
             Geval{"weg", weg,
                   met(met(altijd, doel), {"korvel_silence_alarm", "korvel_silence_alarms_total", "korvel_overs_total",
                                           "korvel_input_info"})},
             Geval{"vroeg", vroeg, met(met(altijd, doel), niveaus)},
             Geval{"kaal", kaal, met(altijd, niveaus)},
             Geval{"links", links, met(altijd, niveaus)},
         })
        EXPECT_EQ(namen(metriekpagina(g.w, "0.1.0")), g.verwacht) << g.naam;

    const std::string pagina = metriekpagina(links, "0.1.0");
    EXPECT_NE(pagina.find("korvel_sample_peak_dbfs{channel=\"L\"} -14\n"), std::string::npos);
    EXPECT_EQ(pagina.find("channel=\"R\""), std::string::npos);
    EXPECT_NE(metriekpagina(demo, "0.1.0").find("korvel_capture_active 0\n"), std::string::npos);

    // The time of the cycle that handed the figures over, whatever they are.
    EXPECT_NE(metriekpagina(weg, "0.1.0", 1766040000.25)
                  .find("# TYPE korvel_last_cycle_timestamp_seconds gauge\n"
                        "korvel_last_cycle_timestamp_seconds 1766040000.25\n"),
              std::string::npos);
}

TEST(Metriekpagina, Getallen)
{
    struct Geval {
        double w;
        const char* tekst;
    };
    for (const Geval& g : {
             Geval{-140.0, "-140"},
             Geval{-0.1, "-0.1"},
             Geval{-23.456789, "-23.456789"},
             Geval{1e-7, "1e-07"},
             Geval{-HUGE_VAL, "-Inf"},
             Geval{HUGE_VAL, "+Inf"},
             Geval{std::nan(""), "NaN"},
         }) {
        Metriekwaarden w;
        w.kort_lufs = g.w;
        EXPECT_NE(metriekpagina(w, "x").find(std::string("korvel_loudness_shortterm_lufs ") + g.tekst + "\n"),
                  std::string::npos)
            << g.tekst;
    }
}

// Device names come from drivers and users: whatever they hold, the label
// stays one valid UTF-8 value on one line.
TEST(Metriekpagina, VijandigeNamen)
{
    struct Geval {
        std::string naam;
        std::string label;
    };
    for (const Geval& g : {
             Geval{"Studio \"A\"", "Studio \\\"A\\\""},
             Geval{"C:\\geluid\\in", "C:\\\\geluid\\\\in"},
             Geval{"twee\nregels", "twee\\nregels"},
             Geval{"\\n", "\\\\n"},
             Geval{"Mikrofon (Realtek® Überall) – ëën", "Mikrofon (Realtek® Überall) – ëën"},
             Geval{"麦克风 🎙", "麦克风 🎙"},
             Geval{"Lijn\x96in", "Lijn\xEF\xBF\xBDin"},                     // Windows-1252's dash, not UTF-8
             Geval{"af\xC3", "af\xEF\xBF\xBD"},                             // cut short
             Geval{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // an overlong "/"
             Geval{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
             Geval{"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
             Geval{"", ""},
         }) {
        EXPECT_EQ(labelwaarde(g.naam), g.label) << g.naam;
        Metriekwaarden w;
        w.ingang = g.naam;
        EXPECT_NE(metriekpagina(w, "0.1.0").find("korvel_input_info{input=\"" + g.label + "\"} 1\n"), std::string::npos)
            << g.naam;
    }
    EXPECT_NE(metriekpagina(Metriekwaarden{}, "1.0\"x").find("korvel_build_info{version=\"1.0\\\"x\"} 1\n"),
              std::string::npos);
}

TEST(Metriekpagina, ElkeFeedMetZijnNaam)
{
    // Three feeds on one page: each metric's help and type once, each sample
    // with its feed first among its labels, and the process's own figures once.
    Metriekwaarden fm = gemeten(), am = gemeten(), web;
    fm.feed = "FM";
    am.feed = "AM \"1\"";
    am.luidheidsalarm = true;
    am.luidheidsalarmen = 1;
    web.feed = "Web";
    const std::string pagina = metriekpagina({fm, am, web}, "0.1.0", 1766040000.0);
    for (const char* regel :
         {"korvel_sample_peak_dbfs{feed=\"FM\",channel=\"L\"} -14\n", "korvel_input_up{feed=\"FM\"} 1\n",
          "korvel_input_up{feed=\"AM \\\"1\\\"\"} 1\n", "korvel_input_up{feed=\"Web\"} 0\n",
          "korvel_loudness_alarm{feed=\"AM \\\"1\\\"\"} 1\n", "korvel_loudness_alarms_total{feed=\"AM \\\"1\\\"\"} 1\n",
          "korvel_input_info{feed=\"FM\",input=\"system\"} 1\n", "korvel_last_cycle_timestamp_seconds 1766040000\n",
          "korvel_build_info{version=\"0.1.0\"} 1\n"})
        EXPECT_NE(pagina.find(regel), std::string::npos) << regel << pagina;
    const auto tel = [&](const std::string& t) {
        std::size_t n = 0;
        for (auto i = pagina.find(t); i != std::string::npos; i = pagina.find(t, i + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(tel("# TYPE korvel_input_up "), 1U);
    EXPECT_EQ(tel("korvel_input_up{"), 3U);
    EXPECT_EQ(tel("korvel_build_info{"), 1U);
    // A feed that measured nothing has no sample where nothing was measured.
    EXPECT_EQ(pagina.find("korvel_sample_peak_dbfs{feed=\"Web\""), std::string::npos);
}

} // namespace
