#include "app/verzoeklezer.h"

#include <algorithm>

namespace {

// A character of a method's or a header name's token.
bool tokenteken(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool token(std::string_view t) { return !t.empty() && std::all_of(t.begin(), t.end(), tokenteken); }

// A request target: visible ASCII, no spaces or control characters.
bool zichtbaar(std::string_view t)
{
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c > ' ' && c < '\x7f'; });
}

// The next line of the head without its line end (CR LF, or LF alone).
std::string_view volgende_regel(std::string_view& rest)
{
    const auto eind = rest.find('\n');
    std::string_view regel = rest.substr(0, eind);
    rest.remove_prefix(eind == std::string_view::npos ? rest.size() : eind + 1);
    if (!regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    return regel;
}

} // namespace

std::size_t verzoekkop_einde(std::string_view ontvangen, std::size_t vanaf)
{
    // The head ends with an empty line: "\n\r\n" or "\n\n". Empty lines before
    // the request line are skipped, as clients may send one after a body.
    std::size_t begin = 0;
    while (begin < ontvangen.size() && (ontvangen[begin] == '\r' || ontvangen[begin] == '\n'))
        ++begin;
    for (std::size_t i = std::max(begin, vanaf >= 2 ? vanaf - 2 : 0); i < ontvangen.size(); ++i) {
        if (ontvangen[i] != '\n' || i < begin) continue;
        if (i + 1 < ontvangen.size() && ontvangen[i + 1] == '\n') return i + 2;
        if (i + 2 < ontvangen.size() && ontvangen[i + 1] == '\r' && ontvangen[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

std::variant<Verzoek, int> lees_verzoek(std::string_view kop)
{
    while (!kop.empty() && (kop.front() == '\r' || kop.front() == '\n'))
        kop.remove_prefix(1);
    const std::string_view regel = volgende_regel(kop);
    // METHOD SP TARGET SP VERSION, with single spaces.
    const auto spatie1 = regel.find(' ');
    const auto spatie2 = spatie1 == std::string_view::npos ? spatie1 : regel.find(' ', spatie1 + 1);
    if (spatie2 == std::string_view::npos) return 400;
    const std::string_view methode = regel.substr(0, spatie1);
    const std::string_view doel = regel.substr(spatie1 + 1, spatie2 - spatie1 - 1);
    const std::string_view versie = regel.substr(spatie2 + 1);
    if (!token(methode) || !zichtbaar(doel)) return 400;
    if (!versie.starts_with("HTTP/")) return 400;
    if (versie != "HTTP/1.1" && versie != "HTTP/1.0") return 505;

    int regels = 0;
    while (!kop.empty()) {
        const std::string_view kopregel = volgende_regel(kop);
        if (kopregel.empty()) break;
        if (++regels > KOPREGELS_MAX) return 431;
        // NAME ":" VALUE; a line folded onto the one before (leading space) is refused.
        const auto dubbelepunt = kopregel.find(':');
        if (dubbelepunt == std::string_view::npos || !token(kopregel.substr(0, dubbelepunt))) return 400;
        const std::string_view waarde = kopregel.substr(dubbelepunt + 1);
        if (std::any_of(waarde.begin(), waarde.end(), [](char c) { return c == '\0' || c == '\r'; })) return 400;
    }

    // Only the origin form ("/path?query") names a path here; "*" and an
    // absolute URL name none.
    std::string pad(doel.substr(0, doel.find('?')));
    if (!pad.starts_with('/')) pad.clear();
    return Verzoek{std::string(methode), std::move(pad)};
}
