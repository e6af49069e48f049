#include "metering/rapport.h"

#include "metering/getal.h"
#include "metering/logregel.h"

namespace {

std::string of_streep(std::optional<double> w, const char* eenheid)
{
    return w ? vast_getal(*w, 1) + " " + eenheid : std::string("-");
}

std::string twee(std::int64_t w) { return (w < 10 ? "0" : "") + std::to_string(w); }

} // namespace

std::optional<bool> voldoet(const Rapportgegevens& r)
{
    if (!r.waarden.geintegreerd) return std::nullopt;
    return redenen(r).empty();
}

std::vector<std::string> redenen(const Rapportgegevens& r)
{
    std::vector<std::string> uit;
    const Doel& d = r.doel;
    if (r.waarden.geintegreerd && !binnen_tolerantie(d, *r.waarden.geintegreerd)) {
        uit.push_back("ge\u00efntegreerde luidheid " + vast_getal(*r.waarden.geintegreerd, 1) + " LUFS ligt buiten " +
                      vast_getal(d.lufs, 1) + " \u00b1 " + vast_getal(d.tolerantie, 1) + " LU");
    }
    if (boven_plafond(d, r.waarden.ware_piek)) {
        uit.push_back("ware piek " + vast_getal(*r.waarden.ware_piek, 1) + " dBTP bereikt het plafond van " +
                      vast_getal(d.plafond, 1) + " dBTP");
    }
    return uit;
}

std::string duur_tekst(std::int64_t s)
{
    if (s < 0) s = 0;
    if (s < 60) return std::to_string(s) + " s";
    if (s < 3600) return std::to_string(s / 60) + " min " + twee(s % 60) + " s";
    return std::to_string(s / 3600) + " u " + twee(s / 60 % 60) + " min " + twee(s % 60) + " s";
}

std::vector<std::pair<std::string, std::string>> rapport_cijfers(const Rapportgegevens& r)
{
    const Doel& d = r.doel;
    return {
        {"Doel", d.naam + ": " + vast_getal(d.lufs, 1) + " LUFS \u00b1 " + vast_getal(d.tolerantie, 1) + " LU"},
        {"Plafond", "ware piek onder " + vast_getal(d.plafond, 1) + " dBTP"},
        {"Ge\u00efntegreerde luidheid (I)", of_streep(r.waarden.geintegreerd, "LUFS")},
        {"Luidheidsbereik (LRA)", of_streep(r.waarden.bereik, "LU")},
        {"Hoogste ware piek (TP)", of_streep(r.waarden.ware_piek, "dBTP")},
        {"Hoogste korte-termijnluidheid (S)", of_streep(r.hoogste_kort, "LUFS")},
        {"Duur", duur_tekst(r.eind_s - r.begin_s)},
        {"Begin", r.programmatijd ? programma_tijd(r.begin_s) : log_tijd(r.begin_s, r.verschuiving_begin)},
        {"Einde", r.programmatijd ? programma_tijd(r.eind_s) : log_tijd(r.eind_s, r.verschuiving_eind)},
        {r.programmatijd ? "Bestand" : "Ingang", r.ingang.empty() ? std::string("-") : r.ingang},
    };
}
