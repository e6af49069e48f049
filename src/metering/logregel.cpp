#include "metering/logregel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "metering/blokanalyse.h"
#include "metering/decibel.h"
#include "metering/getal.h"

namespace {

constexpr const char* EINDE = "\r\n";

// One decimal with a point, whatever the C locale; empty for no value.
std::string getal(std::optional<double> waarde)
{
    if (!waarde || !std::isfinite(*waarde)) return {};
    return vast_getal(*waarde, 1);
}

// RFC 4180: a field with a comma, a quote or a line end goes between quotes,
// its quotes doubled.
std::string veld(const std::string& tekst)
{
    if (tekst.find_first_of(",\"\r\n") == std::string::npos) return tekst;
    std::string uit = "\"";
    for (char c : tekst) {
        if (c == '"') uit += '"';
        uit += c;
    }
    return uit + "\"";
}

// A whole number of at least `breedte` digits, leading zeros added.
std::string cijfers(long long waarde, std::size_t breedte = 2)
{
    std::string t = std::to_string(waarde);
    if (t.size() < breedte) t.insert(0, breedte - t.size(), '0');
    return t;
}

} // namespace

std::string log_kop()
{
    return std::string(
               "tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang,weg,luidheid") +
           EINDE;
}

std::string log_tijd(std::int64_t utc_seconden, int verschuiving_s)
{
    using namespace std::chrono;
    const std::int64_t lokaal = utc_seconden + verschuiving_s;
    const sys_days dag{days{static_cast<int>(std::floor(static_cast<double>(lokaal) / 86400.0))}};
    const year_month_day datum{dag};
    const std::int64_t in_dag = lokaal - static_cast<std::int64_t>(dag.time_since_epoch().count()) * 86400;
    const int v = std::abs(verschuiving_s);
    return cijfers(static_cast<int>(datum.year()), 4) + "-" + cijfers(static_cast<unsigned>(datum.month())) + "-" +
           cijfers(static_cast<unsigned>(datum.day())) + "T" + cijfers(in_dag / 3600) + ":" +
           cijfers(in_dag / 60 % 60) + ":" + cijfers(in_dag % 60) + (verschuiving_s < 0 ? "-" : "+") +
           cijfers(v / 3600) + ":" + cijfers(v / 60 % 60);
}

std::string programma_tijd(std::int64_t s)
{
    if (s < 0) s = 0;
    return cijfers(s / 3600) + ":" + cijfers(s / 60 % 60) + ":" + cijfers(s % 60);
}

Tijdtekst wandklok_tijd(std::function<int(std::int64_t)> verschuiving)
{
    return [verschuiving = std::move(verschuiving)](std::int64_t s) { return log_tijd(s, verschuiving(s)); };
}

Logverzamelaar::Logverzamelaar(Tijdtekst tijdtekst_arg) : tijdtekst(std::move(tijdtekst_arg)) {}

std::optional<std::string> Logverzamelaar::stap(std::int64_t wand, const Cyclusmeting& meting)
{
    const std::int64_t s = wand >= 0 ? wand / 1000 : -((-wand + 999) / 1000);
    std::optional<std::string> af;
    if (seconde && *seconde != s) af = sluit();
    seconde = s;
    if (meting.piek) {
        if (!piek) piek = std::array<double, 2>{0.0, 0.0};
        for (int c = 0; c < 2; ++c)
            (*piek)[c] = std::max((*piek)[c], (*meting.piek)[c]);
    }
    if (meting.luid && meting.luid->momentaan)
        momentaan_max = std::max(momentaan_max.value_or(-HUGE_VAL), *meting.luid->momentaan);
    if (meting.stilte) stilte = stilte.value_or(false) || *meting.stilte;
    if (meting.weg) weg = weg.value_or(false) || *meting.weg;
    if (meting.luidheid) luidheid = luidheid.value_or(false) || *meting.luidheid;
    laatste = meting;
    return af;
}

std::optional<std::string> Logverzamelaar::sluit()
{
    if (!seconde) return std::nullopt;
    std::string r = regel();
    r += laatste.ingang != gelogde_ingang ? veld(laatste.ingang) : std::string();
    r += ",";
    if (weg) r += *weg ? "1" : "0";
    r += ",";
    if (luidheid) r += *luidheid ? "1" : "0";
    r += EINDE;
    gelogde_ingang = laatste.ingang;
    seconde.reset();
    piek.reset();
    momentaan_max.reset();
    stilte.reset();
    weg.reset();
    luidheid.reset();
    return r;
}

std::string Logverzamelaar::regel() const
{
    std::string r = tijdtekst(*seconde);
    for (int c = 0; c < 2; ++c)
        r += "," + (piek ? getal(lin2db((*piek)[c])) : std::string());
    r += ",";
    if (piek) r += std::max((*piek)[0], (*piek)[1]) >= OVER_DREMPEL ? "1" : "0";
    const auto& l = laatste.luid;
    r += "," + getal(momentaan_max);
    r += "," + getal(l ? l->kort : std::nullopt);
    r += "," + getal(l ? l->geintegreerd : std::nullopt);
    r += "," + getal(l ? l->bereik : std::nullopt);
    r += "," + getal(l ? l->ware_piek : std::nullopt);
    r += ",";
    if (stilte) r += *stilte ? "1" : "0";
    return r + ",";
}
