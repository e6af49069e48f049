// Verzoeklezer: the head of one HTTP/1.x request as the metrics endpoint
// reads it, from bytes that a client of any kind sent. Only the request line
// matters to the endpoint; the header lines are checked for their form and
// counted. Nothing here allocates more than the head's own size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// The most bytes a request's head may take (request line, header lines and
// the empty line that ends it), and the most header lines.
inline constexpr std::size_t VERZOEKKOP_MAX = 8192;
inline constexpr int KOPREGELS_MAX = 100;

struct Verzoek {
    std::string methode;
    std::string pad; // the target without its query ("/metrics" of "/metrics?x=1")

    bool operator==(const Verzoek&) const = default;
};

// Where the head in `ontvangen` ends, just past its empty line; npos while it
// has not ended. `vanaf`: the size already searched, so that bytes that
// arrive one at a time are each looked at a few times only.
std::size_t verzoekkop_einde(std::string_view ontvangen, std::size_t vanaf = 0);

// The request of a whole head (as verzoekkop_einde cut it off), or the HTTP
// status it is refused with: 400 for a malformed line, 431 for too many
// header lines, 505 for a version other than HTTP/1.0 or 1.1.
std::variant<Verzoek, int> lees_verzoek(std::string_view kop);
