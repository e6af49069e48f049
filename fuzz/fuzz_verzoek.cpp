// The head of an HTTP request as the metrics endpoint reads it, from any
// bytes in any pieces. The head is found the same way whether the bytes come
// whole or one piece at a time, and a request it reads has a token for its
// method and a path that is empty or starts with "/".
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/verzoeklezer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    // The endpoint never holds more than VERZOEKKOP_MAX bytes of a head.
    const std::string_view alles(reinterpret_cast<const char*>(data), std::min(grootte, VERZOEKKOP_MAX));
    const std::size_t einde = verzoekkop_einde(alles);
    // In pieces of 1 to 7 bytes, as a slow client sends them.
    std::size_t stuk_einde = std::string_view::npos;
    for (std::size_t n = 0; n < alles.size() && stuk_einde == std::string_view::npos;) {
        const std::size_t stap = 1 + static_cast<unsigned char>(alles[n]) % 7;
        const std::size_t gezocht = n;
        n = std::min(alles.size(), n + stap);
        stuk_einde = verzoekkop_einde(alles.substr(0, n), gezocht);
    }
    if (stuk_einde != einde) std::abort();
    if (einde == std::string_view::npos) return 0;
    if (einde > alles.size()) std::abort();
    const auto uitkomst = lees_verzoek(alles.substr(0, einde));
    if (const int* status = std::get_if<int>(&uitkomst)) {
        if (*status != 400 && *status != 431 && *status != 505) std::abort();
    } else {
        const auto& v = std::get<Verzoek>(uitkomst);
        if (v.methode.empty() || (!v.pad.empty() && v.pad.front() != '/')) std::abort();
    }
    return 0;
}
