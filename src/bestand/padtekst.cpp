#include "bestand/padtekst.h"

#include <cstdint>
#include <cstdio>

namespace {

void voeg_escape_toe(std::string& uit, const char* vorm, unsigned waarde)
{
    char tekst[16];
    std::snprintf(tekst, sizeof tekst, vorm, waarde);
    uit += tekst;
}

// Direction marks and overrides: shown raw they reorder the rest of a line.
bool richtingteken(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void voeg_teken_toe(std::string& uit, char32_t c)
{
    if (c < 0x20 || c == 0x7F) return voeg_escape_toe(uit, "\\x%02X", static_cast<unsigned>(c));
    if ((c >= 0x80 && c <= 0x9F) || richtingteken(c) || (c >= 0xD800 && c <= 0xDFFF))
        return voeg_escape_toe(uit, "\\u%04X", static_cast<unsigned>(c));
    if (c < 0x80) {
        uit += static_cast<char>(c);
    } else if (c < 0x800) {
        uit += static_cast<char>(0xC0 | (c >> 6));
        uit += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        uit += static_cast<char>(0xE0 | (c >> 12));
        uit += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        uit += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        uit += static_cast<char>(0xF0 | (c >> 18));
        uit += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        uit += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        uit += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character of the valid UTF-8 sequence that starts at i, and its length;
// a length of 0 when none starts there (a stray byte, an overlong form, a
// surrogate, beyond U+10FFFF, cut short).
std::pair<char32_t, std::size_t> utf8_teken(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t lengte = 0;
    char32_t c = 0;
    char32_t laagste = 0;
    if (b < 0x80) return {b, 1};
    if (b >= 0xC2 && b <= 0xDF) {
        lengte = 2, c = b & 0x1F, laagste = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        lengte = 3, c = b & 0x0F, laagste = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        lengte = 4, c = b & 0x07, laagste = 0x10000;
    } else {
        return {0, 0};
    }
    if (i + lengte > s.size()) return {0, 0};
    for (std::size_t k = 1; k < lengte; ++k) {
        const auto v = static_cast<unsigned char>(s[i + k]);
        if ((v & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (v & 0x3F);
    }
    if (c < laagste || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, lengte};
}

} // namespace

std::string pad_tekst(const std::filesystem::path& pad)
{
#ifdef _WIN32
    const auto& naam = pad.native();
    std::string uit;
    uit.reserve(naam.size());
    for (std::size_t i = 0; i < naam.size(); ++i) {
        char32_t c = naam[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < naam.size() && naam[i + 1] >= 0xDC00 && naam[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (naam[++i] - 0xDC00);
        voeg_teken_toe(uit, c);
    }
    return uit;
#else
    return zichtbare_tekst(pad.native());
#endif
}

std::string zichtbare_tekst(std::string_view tekst)
{
    std::string uit;
    uit.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size();) {
        const auto [c, lengte] = utf8_teken(tekst, i);
        if (lengte == 0) {
            voeg_escape_toe(uit, "\\x%02X", static_cast<unsigned char>(tekst[i]));
            ++i;
        } else {
            voeg_teken_toe(uit, c);
            i += lengte;
        }
    }
    return uit;
}
