#include "app/analyse_uitvoer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "metering/getal.h"
#include "metering/logregel.h"

namespace {

// Characters as a terminal counts them: UTF-8 continuation bytes take no room.
std::size_t breedte(const std::string& t)
{
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string links(const std::string& t, std::size_t b) { return t + std::string(b - std::min(b, breedte(t)), ' '); }
std::string rechts(const std::string& t, std::size_t b) { return std::string(b - std::min(b, breedte(t)), ' ') + t; }

std::string waarde(const std::optional<double>& w) { return w ? vast_getal(*w, 1) : std::string("-"); }

std::string per_kanaal(const std::vector<double>& w)
{
    std::string t;
    for (double x : w)
        t += (t.empty() ? "" : " ") + vast_getal(x, 1);
    return t;
}

// "00:04:05.3"
std::string duur(double s)
{
    const auto tienden = static_cast<std::int64_t>(std::floor(s * 10.0));
    return programma_tijd(tienden / 10) + "." + std::to_string(tienden % 10);
}

nlohmann::ordered_json getal(const std::optional<double>& w)
{
    if (!w || !std::isfinite(*w)) return nullptr;
    return std::round(*w * 100.0) / 100.0;
}

nlohmann::ordered_json getallen(const std::vector<double>& w)
{
    auto lijst = nlohmann::ordered_json::array();
    for (double x : w)
        lijst.push_back(getal(x));
    return lijst;
}

std::string doel_met_band(const Doel& d)
{
    return d.naam + " (" + vast_getal(d.lufs, 1) + " LUFS \u00b1 " + vast_getal(d.tolerantie, 1) +
           " LU, ware piek onder " + vast_getal(d.plafond, 1) + " dBTP)";
}

} // namespace

std::string oordeel_tekst(const Analyse& a)
{
    if (!a.voldoet) return "niets gemeten";
    return *a.voldoet ? "voldoet" : "voldoet niet";
}

std::string analyse_tabel(const std::vector<Uitkomst>& uitkomsten, const Doel& doel)
{
    std::size_t naam_b = breedte("bestand");
    for (const Uitkomst& u : uitkomsten)
        naam_b = std::max(naam_b, breedte(u.naam));
    constexpr std::size_t G = 8; // a figure's column
    std::string t = "doel: " + doel_met_band(doel) + "\n";
    t += links("bestand", naam_b) + "  " + links("duur", 10) + rechts("I", G) + rechts("LRA", G) + rechts("max M", G) +
         rechts("max S", G) + rechts("TP", G) + "  " + links("oordeel", 13) + "  " + "piek dBFS | PPM dB per kanaal\n";
    t += links("", naam_b) + "  " + links("", 10) + rechts("LUFS", G) + rechts("LU", G) + rechts("LUFS", G) +
         rechts("LUFS", G) + rechts("dBTP", G) + "\n";
    for (const Uitkomst& u : uitkomsten) {
        t += links(u.naam, naam_b) + "  ";
        if (const auto* fout = std::get_if<std::string>(&u.uitslag)) {
            t += "fout: " + *fout + "\n";
            continue;
        }
        const Analyse& a = std::get<Analyse>(u.uitslag);
        t += links(duur(a.duur_s), 10) + rechts(waarde(a.waarden.geintegreerd), G) +
             rechts(waarde(a.waarden.bereik), G) + rechts(waarde(a.hoogste_m), G) + rechts(waarde(a.hoogste_s), G) +
             rechts(waarde(a.waarden.ware_piek), G) + "  " + links(oordeel_tekst(a), 13) + "  " +
             per_kanaal(a.sample_piek_db) + " | " + per_kanaal(a.ppm_db) + "\n";
    }
    return t;
}

std::string analyse_json(const std::vector<Uitkomst>& uitkomsten, const Doel& doel)
{
    nlohmann::ordered_json j;
    j["doel"] = {
        {"naam", doel.naam}, {"lufs", doel.lufs}, {"tolerantie_lu", doel.tolerantie}, {"plafond_dbtp", doel.plafond}};
    auto lijst = nlohmann::ordered_json::array();
    for (const Uitkomst& u : uitkomsten) {
        nlohmann::ordered_json b;
        b["bestand"] = u.naam;
        if (const auto* fout = std::get_if<std::string>(&u.uitslag)) {
            b["fout"] = *fout;
            lijst.push_back(std::move(b));
            continue;
        }
        const Analyse& a = std::get<Analyse>(u.uitslag);
        b["duur_s"] = getal(a.duur_s);
        b["kanalen"] = a.kanalen;
        b["samplefrequentie_hz"] = a.samplefrequentie;
        b["i_lufs"] = getal(a.waarden.geintegreerd);
        b["lra_lu"] = getal(a.waarden.bereik);
        b["max_m_lufs"] = getal(a.hoogste_m);
        b["max_s_lufs"] = getal(a.hoogste_s);
        b["tp_dbtp"] = getal(a.waarden.ware_piek);
        b["piek_dbfs"] = getallen(a.sample_piek_db);
        b["ppm_db"] = getallen(a.ppm_db);
        b["voldoet"] = a.voldoet ? nlohmann::ordered_json(*a.voldoet) : nlohmann::ordered_json(nullptr);
        b["redenen"] = a.redenen;
        b["meldingen"] = a.meldingen;
        lijst.push_back(std::move(b));
    }
    j["bestanden"] = std::move(lijst);
    // A name that is not valid UTF-8 (a Linux file name is any bytes) is
    // written with U+FFFD in place of the bad bytes.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
