// The head of an HTTP request as the metrics endpoint reads it: where it
// ends, whatever pieces it arrives in, and what each kind of head reads as.
#include <gtest/gtest.h>

#include <string>

#include "app/verzoeklezer.h"

namespace {

TEST(Verzoeklezer, EindeVanDeKop)
{
    struct Geval {
        std::string ontvangen;
        std::size_t einde;
    };
    const Geval gevallen[] = {
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", 27},
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\nrest", 27},
        {"GET / HTTP/1.1\n\n", 16},
        {"\r\n\r\nGET / HTTP/1.1\r\n\r\n", 22}, // empty lines before the request line
        {"GET / HTTP/1.1\r\nHost: a\r\n", std::string::npos},
        {"GET / HTTP/1.1\r\n\r", std::string::npos},
        {"\r\n\r\n", std::string::npos},
        {"", std::string::npos},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(verzoekkop_einde(g.ontvangen), g.einde) << g.ontvangen;
        // Byte by byte, each search going on from where the last one ended.
        std::size_t einde = std::string::npos;
        for (std::size_t n = 1; n <= g.ontvangen.size() && einde == std::string::npos; ++n)
            einde = verzoekkop_einde(std::string_view(g.ontvangen).substr(0, n), n - 1);
        EXPECT_EQ(einde, g.einde) << "byte voor byte: " << g.ontvangen;
    }
}

TEST(Verzoeklezer, Koppen)
{
    std::string veel_regels = "GET /metrics HTTP/1.1\r\n";
    for (int i = 0; i < KOPREGELS_MAX; ++i)
        veel_regels += "X-" + std::to_string(i) + ": a\r\n";
    struct Geval {
        std::string kop;
        std::variant<Verzoek, int> uitkomst;
    };
    const Geval gevallen[] = {
        {"GET /metrics HTTP/1.1\r\nHost: x\r\nAccept: */*\r\n\r\n", Verzoek{"GET", "/metrics"}},
        {"HEAD / HTTP/1.0\r\n\r\n", Verzoek{"HEAD", "/"}},
        {"GET /metrics?x=1&y HTTP/1.1\n\n", Verzoek{"GET", "/metrics"}},
        {"POST /metrics HTTP/1.1\r\nContent-Length: 1\r\n\r\n", Verzoek{"POST", "/metrics"}},
        {"OPTIONS * HTTP/1.1\r\n\r\n", Verzoek{"OPTIONS", ""}},
        {"GET http://a/metrics HTTP/1.1\r\n\r\n", Verzoek{"GET", ""}},
        {veel_regels + "\r\n", Verzoek{"GET", "/metrics"}},
        {veel_regels + "X: a\r\n\r\n", 431},
        {"GET /metrics HTTP/2.0\r\n\r\n", 505},
        {"GET /metrics HTTP/1.2\r\n\r\n", 505},
        {"GET /metrics FTP/1.1\r\n\r\n", 400},
        {"GET /metrics\r\n\r\n", 400},
        {"GET  /metrics HTTP/1.1\r\n\r\n", 400},
        {"GET /met rics HTTP/1.1\r\n\r\n", 400},
        {"G(T /metrics HTTP/1.1\r\n\r\n", 400},
        {std::string("GET /met\0rics HTTP/1.1\r\n\r\n", 26), 400},
        {"GET /m\xC3\xA9trics HTTP/1.1\r\n\r\n", 400},
        {"GET /metrics HTTP/1.1\r\nHost x\r\n\r\n", 400},
        {"GET /metrics HTTP/1.1\r\n Host: x\r\n\r\n", 400},
        {"GET /metrics HTTP/1.1\r\n: x\r\n\r\n", 400},
        {"GET /metrics HTTP/1.1\r\nHost: a\rb\r\n\r\n", 400},
        {"\r\n\r\n", 400},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(lees_verzoek(g.kop), g.uitkomst) << g.kop;
}

} // namespace
