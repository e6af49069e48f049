#include "metering/getal.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Room for the longest fixed form of a double: 309 integer digits, the sign,
// the point and the decimals that the program asks for.
constexpr int RUIMTE = 400;

std::string opgevuld(std::string tekst, int breedte)
{
    if (static_cast<int>(tekst.size()) < breedte)
        tekst.insert(0, static_cast<std::size_t>(breedte) - tekst.size(), ' ');
    return tekst;
}

} // namespace

std::string vast_getal(double w, int decimalen, int breedte, bool plus)
{
    char buf[RUIMTE];
    const auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, w, std::chars_format::fixed, decimalen);
    std::string tekst = fout == std::errc{} ? std::string(buf, eind) : std::string("?");
    // A value that rounds to zero has no sign: a full-scale sine's -0.001 dB reads 0.0.
    if (tekst.front() == '-' && tekst.find_first_of("123456789") == std::string::npos) tekst.erase(0, 1);
    if (plus && tekst.front() != '-') tekst.insert(0, 1, '+');
    return opgevuld(std::move(tekst), breedte);
}

std::string kort_getal(double w)
{
    char buf[64];
    const auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, w, std::chars_format::general, 6);
    return fout == std::errc{} ? std::string(buf, eind) : std::string("?");
}

std::optional<double> lees_getal(std::string_view tekst)
{
    while (!tekst.empty() && tekst.back() == ' ')
        tekst.remove_suffix(1);
    // from_chars takes no "+" of its own; a sign must still be followed by the number.
    if (tekst.size() > 1 && tekst.front() == '+' && tekst[1] != '-') tekst.remove_prefix(1);
    if (tekst.empty()) return std::nullopt;
    double w = 0.0;
    const auto [eind, fout] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), w);
    if (fout != std::errc{} || eind != tekst.data() + tekst.size() || !std::isfinite(w)) return std::nullopt;
    return w;
}

std::optional<int> lees_heel_getal(std::string_view tekst)
{
    if (tekst.empty()) return std::nullopt;
    int w = 0;
    const auto [eind, fout] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), w, 10);
    if (fout != std::errc{} || eind != tekst.data() + tekst.size()) return std::nullopt;
    return w;
}
