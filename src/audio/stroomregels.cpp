#include "audio/stroomregels.h"

#include <algorithm>
#include <cmath>

double wachttijd_voor(int poging)
{
    if (poging <= 1) return 1.0;
    return std::min(10.0, std::ldexp(1.0, std::min(poging - 1, 4)));
}

namespace {

// The length of the UTF-8 sequence at `i`, or 0 when it is not one.
std::size_t utf8_lengte(std::string_view t, std::size_t i)
{
    const auto b = static_cast<unsigned char>(t[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > t.size() || (n == 2 && b < 0xC2)) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

} // namespace

std::string als_utf8(std::string_view tekst)
{
    bool geldig = true;
    for (std::size_t i = 0; i < tekst.size() && geldig;) {
        const std::size_t n = utf8_lengte(tekst, i);
        geldig = n > 0;
        i += n;
    }
    if (geldig) return std::string(tekst);
    std::string uit;
    for (const char c : tekst) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            uit += c;
        } else {
            uit += static_cast<char>(0xC0 | (b >> 6));
            uit += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return uit;
}

std::optional<std::string> icy_titel(std::string_view pakket)
{
    constexpr std::string_view sleutel = "StreamTitle='";
    const std::size_t begin = pakket.find(sleutel);
    if (begin == std::string_view::npos) return std::nullopt;
    const std::size_t van = begin + sleutel.size();
    // The title ends at the quote before the next ";" (a title may hold a
    // quote of its own), else at the last quote, else at the end.
    std::size_t tot = pakket.find("';", van);
    if (tot == std::string_view::npos) tot = pakket.rfind('\'');
    if (tot == std::string_view::npos || tot < van) tot = pakket.size();
    std::string_view titel = pakket.substr(van, tot - van);
    // The packet is padded with zero bytes to a multiple of 16.
    titel = titel.substr(0, titel.find('\0'));
    return als_utf8(titel);
}

void Bytesnelheid::meet(double tijd, std::uint64_t bytes)
{
    if (!begonnen_ || bytes < b0_) {
        begonnen_ = true;
        t0_ = tijd;
        b0_ = bytes;
        return;
    }
    const double dt = tijd - t0_;
    if (dt <= 0.0) return;
    snelheid_ = static_cast<double>(bytes - b0_) / dt;
    // The window slides: once it is full, the next one starts here.
    if (dt >= venster_) {
        t0_ = tijd;
        b0_ = bytes;
    }
}
