#include "audio/keuze.h"

#include <algorithm>
#include <cmath>

std::string ingang_tekst(int index, const std::string& naam, const std::string& host_api)
{
    return std::to_string(index) + ": " + naam + "  [" + host_api + "]";
}

std::string zonder_index(const std::string& tekst)
{
    const auto dubbelepunt = tekst.find(':');
    const std::string rest = dubbelepunt == std::string::npos ? tekst : tekst.substr(dubbelepunt + 1);
    const char* wit = " \t\n\r\f\v";
    const auto begin = rest.find_first_not_of(wit);
    if (begin == std::string::npos) return {};
    return rest.substr(begin, rest.find_last_not_of(wit) - begin + 1);
}

std::size_t kies_ingang(const std::vector<Ingang>& apparaten, std::optional<int> voorkeur, const std::string& bewaard)
{
    auto positie = [&](auto past) -> std::size_t {
        const auto it = std::find_if(apparaten.begin(), apparaten.end(), past);
        return it == apparaten.end() ? 0 : static_cast<std::size_t>(it - apparaten.begin());
    };
    if (voorkeur) return positie([&](const Ingang& i) { return i.first == *voorkeur; });

    const auto precies =
        std::find_if(apparaten.begin(), apparaten.end(), [&](const Ingang& i) { return i.second == bewaard; });
    if (precies != apparaten.end()) return static_cast<std::size_t>(precies - apparaten.begin());

    const std::string kern = zonder_index(bewaard);
    if (kern.empty()) return 0;
    return positie([&](const Ingang& i) { return zonder_index(i.second) == kern; });
}

int kanalen_voor(int max_invoer, bool alle_kanalen)
{
    return alle_kanalen ? std::max(max_invoer, 1) : std::clamp(max_invoer, 1, 2);
}

int rate_voor(double standaard_rate) { return static_cast<int>(std::trunc(standaard_rate)); }
