#include "metering/doel.h"

#include <cmath>

#include "metering/getal.h"

double getoond(double w) { return lees_getal(vast_getal(w, 1)).value_or(w); }

namespace {

// Shown figures and targets such as -18.3 compare as decimals: their sums in
// binary may miss by a few units in the last place.
constexpr double AFRONDING = 1e-9;

} // namespace

const std::vector<Doel>& standaard_doelen()
{
    // EBU R128 allows 1 LU either side for live programmes (0.5 otherwise);
    // ATSC A/85 2 dB. The streaming services and podcast guides name a level
    // and a ceiling; 1 LU is the tolerance in common use.
    static const std::vector<Doel> doelen{
        {"EBU R128", -23.0, 1.0, -1.0},
        {"ATSC A/85", -24.0, 2.0, -2.0},
        {"streaming", -14.0, 1.0, -1.0},
        {"podcast", -16.0, 1.0, -1.0},
    };
    return doelen;
}

std::optional<Doel> zoek_doel(const std::string& naam)
{
    for (const Doel& d : standaard_doelen())
        if (d.naam == naam) return d;
    return std::nullopt;
}

std::variant<Doel, std::string> eigen_doel(std::optional<double> lufs, std::optional<double> plafond)
{
    const auto binnen = [](std::optional<double> w, double min, double max) {
        return w && std::isfinite(*w) && *w >= min && *w <= max;
    };
    if (!binnen(lufs, EIGEN_LUFS_MIN, EIGEN_LUFS_MAX))
        return "eigen_doel_lufs moet een getal van " + kort_getal(EIGEN_LUFS_MIN) + " tot " +
               kort_getal(EIGEN_LUFS_MAX) + " zijn";
    if (!binnen(plafond, EIGEN_PLAFOND_MIN, EIGEN_PLAFOND_MAX))
        return "eigen_plafond_dbtp moet een getal van " + kort_getal(EIGEN_PLAFOND_MIN) + " tot " +
               kort_getal(EIGEN_PLAFOND_MAX) + " zijn";
    return Doel{EIGEN_DOEL, *lufs, EIGEN_TOLERANTIE, *plafond};
}

bool boven_doel(const Doel& doel, std::optional<double> lufs)
{
    return lufs && getoond(*lufs) > doel.lufs + 1.0 + AFRONDING;
}

bool onder_band(const Doel& doel, std::optional<double> lufs)
{
    return lufs && getoond(*lufs) < doel.lufs - doel.tolerantie - AFRONDING;
}

std::string doel_tekst(const Doel& doel)
{
    std::string getal = kort_getal(doel.lufs);
    // A true minus sign, as printed matter writes it.
    if (getal.front() == '-') getal.replace(0, 1, "\u2212");
    return doel.naam + " (" + getal + " LUFS)";
}

bool boven_plafond(const Doel& doel, std::optional<double> dbtp)
{
    return dbtp && getoond(*dbtp) >= doel.plafond - AFRONDING;
}

bool binnen_tolerantie(const Doel& doel, double lufs)
{
    return std::abs(getoond(lufs) - doel.lufs) <= doel.tolerantie + AFRONDING;
}

Doelkeuze kies_doelen(const std::optional<std::string>& naam, std::optional<double> lufs, std::optional<double> plafond)
{
    Doelkeuze k{standaard_doelen(), 0, {}};
    if (lufs || plafond) {
        auto eigen = eigen_doel(lufs, plafond);
        if (auto* d = std::get_if<Doel>(&eigen)) {
            k.doelen.push_back(*d);
        } else {
            k.melding = std::get<std::string>(eigen) + "; geen eigen doel";
        }
    }
    if (!naam) return k;
    for (std::size_t i = 0; i < k.doelen.size(); ++i) {
        if (k.doelen[i].naam == *naam) {
            k.gekozen = i;
            return k;
        }
    }
    if (*naam != EIGEN_DOEL || k.melding.empty()) {
        if (!k.melding.empty()) k.melding += "; ";
        k.melding += "doel \"" + *naam + "\" onbekend";
    }
    k.melding += ", " + k.doelen.front().naam + " geldt";
    return k;
}
