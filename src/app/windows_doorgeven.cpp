#include "app/windows_doorgeven.h"

std::size_t hele_tekens(std::string_view bytes)
{
    // A character's first byte is not 10xxxxxx; it is at most three bytes
    // back from the end when the character is cut off.
    const std::size_t n = bytes.size();
    for (std::size_t terug = 1; terug <= 3 && terug <= n; ++terug) {
        const auto b = static_cast<unsigned char>(bytes[n - terug]);
        if ((b & 0xC0) == 0x80) continue;
        std::size_t lengte = 1;
        if ((b & 0xE0) == 0xC0)
            lengte = 2;
        else if ((b & 0xF0) == 0xE0)
            lengte = 3;
        else if ((b & 0xF8) == 0xF0)
            lengte = 4;
        return lengte > terug ? n - terug : n;
    }
    // Only continuation bytes at the end (or nothing): not UTF-8 to wait for.
    return n;
}

bool bom_ervoor(Uitvoersoort soort, long long positie)
{
    switch (soort) {
    case Uitvoersoort::pijp:
        return true;
    case Uitvoersoort::bestand:
        return positie == 0;
    case Uitvoersoort::anders:
        return false;
    }
    return false;
}
