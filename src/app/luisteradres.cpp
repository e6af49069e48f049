#include "app/luisteradres.h"

#include <algorithm>

namespace {

bool cijfers(std::string_view t)
{
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> lees_poort(std::string_view t)
{
    if (!cijfers(t) || t.size() > 5) return std::nullopt;
    int poort = 0;
    for (char c : t)
        poort = poort * 10 + (c - '0');
    if (poort < 1 || poort > 65535) return std::nullopt;
    return poort;
}

// Four decimal parts of 0 to 255, each at most three digits.
bool ipv4(std::string_view t)
{
    int delen = 0;
    while (true) {
        const auto punt = t.find('.');
        const std::string_view deel = t.substr(0, punt);
        if (!cijfers(deel) || deel.size() > 3 || std::stoi(std::string(deel)) > 255) return false;
        ++delen;
        if (punt == std::string_view::npos) break;
        t.remove_prefix(punt + 1);
    }
    return delen == 4;
}

// Hexadecimal groups with colons (an IPv4 tail allowed), at most one "::";
// whether the system takes it is for the bind to say.
bool ipv6(std::string_view t)
{
    if (t.size() < 2 || t.find(':') == std::string_view::npos) return false;
    if (t.find("::") != t.rfind("::")) return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    });
}

// Labels of letters, digits and hyphens, separated by dots, none empty or
// starting or ending with a hyphen; all digits would be a broken IPv4 address.
bool hostnaam(std::string_view t)
{
    if (t.empty() || t.size() > 253) return false;
    bool alleen_cijfers_en_punten = true;
    std::size_t begin = 0;
    while (begin <= t.size()) {
        const auto punt = std::min(t.find('.', begin), t.size());
        const std::string_view label = t.substr(begin, punt - begin);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter && !(c >= '0' && c <= '9') && c != '-') return false;
            if (letter || c == '-') alleen_cijfers_en_punten = false;
        }
        begin = punt + 1;
    }
    return !alleen_cijfers_en_punten;
}

} // namespace

std::optional<Luisteradres> lees_luisteradres(std::string_view tekst)
{
    const auto dubbelepunt = tekst.rfind(':');
    if (dubbelepunt == std::string_view::npos) {
        const auto poort = lees_poort(tekst);
        if (!poort) return std::nullopt;
        return Luisteradres{LUISTERADRES_STANDAARD, *poort};
    }
    const auto poort = lees_poort(tekst.substr(dubbelepunt + 1));
    std::string_view adres = tekst.substr(0, dubbelepunt);
    if (!poort) return std::nullopt;
    if (adres.size() >= 2 && adres.front() == '[' && adres.back() == ']') {
        adres = adres.substr(1, adres.size() - 2);
        if (!ipv6(adres)) return std::nullopt;
    } else if (!ipv4(adres) && !hostnaam(adres)) {
        return std::nullopt;
    }
    return Luisteradres{std::string(adres), *poort};
}

std::string luisteradres_tekst(const Luisteradres& a)
{
    const bool v6 = a.adres.find(':') != std::string::npos;
    return (v6 ? "[" + a.adres + "]" : a.adres) + ":" + std::to_string(a.poort);
}
