// The metrics endpoint as a scraper meets it: the page at /metrics with its
// content type, a link at /, 404 and 405, a port that is taken told in a text;
// and as hostile clients meet it: those that send nothing or a byte at a time
// do not keep the next scrape out, and heads too large or malformed are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>

#include "app/metriekdienst.h"
#include "app/metriekpagina.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

Metriekwaarden waarden(double piek)
{
    Metriekwaarden w;
    w.piek_dbfs = {piek, piek};
    w.opname_actief = true;
    w.ingang = "Studio \"A\"";
    return w;
}

// The page without the time of the last cycle, which the endpoint adds.
std::string zonder_tijd(const std::string& pagina)
{
    std::string uit;
    std::istringstream regels(pagina);
    for (std::string regel; std::getline(regels, regel);)
        if (regel.find("korvel_last_cycle_timestamp_seconds") == std::string::npos) uit += regel + "\n";
    return uit;
}

double tijd_van_de_cyclus(const std::string& pagina)
{
    const std::string naam = "\nkorvel_last_cycle_timestamp_seconds ";
    const auto plaats = pagina.find(naam);
    return plaats == std::string::npos ? 0 : std::stod(pagina.substr(plaats + naam.size()));
}

double nu_s() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

struct Draaiend : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(dienst.start({"127.0.0.1", 0}), std::nullopt);
        ASSERT_GT(dienst.poort(), 0);
    }
    httplib::Client klant() const
    {
        httplib::Client k("127.0.0.1", dienst.poort());
        k.set_read_timeout(20, 0);
        return k;
    }
    Metriekdienst dienst{"9.9"};
};

TEST_F(Draaiend, PaginaEnVoorpagina)
{
    const double voor = nu_s();
    dienst.zet(waarden(-14.0));
    const double na = nu_s();
    auto k = klant();
    auto a = k.Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->get_header_value("Content-Type"), METRIEK_INHOUDSTYPE);
    EXPECT_EQ(zonder_tijd(a->body), metriekpagina(waarden(-14.0), "9.9"));
    // The time of the zet() call, that is of the last display cycle.
    EXPECT_GE(tijd_van_de_cyclus(a->body), std::floor(voor));
    EXPECT_LE(tijd_van_de_cyclus(a->body), std::ceil(na));

    dienst.zet(waarden(-20.5));
    a = k.Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(zonder_tijd(a->body), metriekpagina(waarden(-20.5), "9.9"));

    a = k.Head("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->body, "");

    a = k.Get("/");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_NE(a->body.find("href=\"/metrics\""), std::string::npos);
}

TEST_F(Draaiend, AndereAdressenEnMethoden)
{
    auto k = klant();
    for (const char* pad : {"/metric", "/metrics/", "/metrics/x", "/index.html", "/../metrics"}) {
        auto a = k.Get(pad);
        ASSERT_TRUE(a) << pad;
        EXPECT_EQ(a->status, 404) << pad;
    }
    std::vector<httplib::Result> antwoorden;
    antwoorden.push_back(k.Post("/metrics", "x", "text/plain"));
    antwoorden.push_back(k.Put("/metrics", "x", "text/plain"));
    antwoorden.push_back(k.Delete("/metrics"));
    antwoorden.push_back(k.Post("/", "x", "text/plain"));
    antwoorden.push_back(k.Options("/metrics"));
    for (const auto& a : antwoorden) {
        ASSERT_TRUE(a);
        EXPECT_EQ(a->status, 405);
        EXPECT_EQ(a->get_header_value("Allow"), "GET, HEAD");
    }
}

TEST_F(Draaiend, PoortBezet)
{
    Metriekdienst tweede("9.9");
    EXPECT_EQ(tweede.start({"127.0.0.1", dienst.poort()}),
              "metrics op 127.0.0.1:" + std::to_string(dienst.poort()) + " niet mogelijk: poort al in gebruik");
    EXPECT_EQ(tweede.poort(), 0);
    // A second start of the one that listens is refused, and it listens on.
    EXPECT_EQ(dienst.start({"127.0.0.1", 0}), "metrics op 127.0.0.1:0 niet mogelijk: luistert al");
    // The first one serves on.
    auto a = klant().Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
}

TEST(Metriekdienst, AdresNietVanDezeMachine)
{
    Metriekdienst dienst("9.9");
    // 192.0.2.0/24 is set apart for documentation: no machine has it.
    EXPECT_EQ(dienst.start({"192.0.2.1", 9477}),
              "metrics op 192.0.2.1:9477 niet mogelijk: adres niet van deze machine");
}

// A client's connection of the test's own, for the bytes no HTTP library sends.
class Ruwe_verbinding {
public:
    explicit Ruwe_verbinding(int poort)
    {
        s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_port = htons(static_cast<unsigned short>(poort));
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        verbonden = connect(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0;
    }
    ~Ruwe_verbinding()
    {
#ifdef _WIN32
        closesocket(s);
#else
        close(s);
#endif
    }
    // Whether all of it went.
    bool stuur(std::string_view tekst)
    {
        while (!tekst.empty()) {
            const auto n = send(s, tekst.data(), static_cast<int>(tekst.size()), ZONDER_SIGNAAL);
            if (n <= 0) return false;
            tekst.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // What the server sends until it closes.
    std::string lees_tot_einde()
    {
        std::string alles;
        char blok[4096];
        while (true) {
            const auto n = recv(s, blok, sizeof blok, 0);
            if (n <= 0) return alles;
            alles.append(blok, static_cast<std::size_t>(n));
        }
    }
    bool verbonden = false;

private:
#ifdef _WIN32
    static constexpr int ZONDER_SIGNAAL = 0;
    SOCKET s;
#else
    static constexpr int ZONDER_SIGNAAL = MSG_NOSIGNAL;
    int s;
#endif
};

TEST_F(Draaiend, StilleKlantenHoudenDeVolgendeNietBuiten)
{
    dienst.zet(waarden(-14.0));
    std::vector<std::unique_ptr<Ruwe_verbinding>> stil;
    for (int i = 0; i < 10; ++i) {
        stil.push_back(std::make_unique<Ruwe_verbinding>(dienst.poort()));
        ASSERT_TRUE(stil.back()->verbonden);
    }
    auto a = klant().Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
}

// Clients that send their request a byte at a time, more of them than the
// server holds at once, and each on and on: a whole request has a time limit,
// so each is dropped, and a scrape gets its page meanwhile.
TEST_F(Draaiend, DruppelendeKlantenHoudenDeVolgendeNietBuiten)
{
    dienst.zet(waarden(-14.0));
    std::vector<std::unique_ptr<Ruwe_verbinding>> druppels;
    for (int i = 0; i < 40; ++i) {
        druppels.push_back(std::make_unique<Ruwe_verbinding>(dienst.poort()));
        ASSERT_TRUE(druppels.back()->verbonden);
    }
    std::atomic<bool> klaar{false};
    std::thread druppelaar([&] {
        // A byte from each every 200 ms, for as long as the server takes it.
        const std::string kop = "GET /metrics HTTP/1.1\r\nX-Lang: ";
        for (std::size_t n = 0; !klaar; ++n) {
            for (auto& d : druppels)
                d->stuur(std::string(1, n < kop.size() ? kop[n] : 'a'));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    auto a = klant().Get("/metrics");
    klaar = true;
    druppelaar.join();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(zonder_tijd(a->body), metriekpagina(waarden(-14.0), "9.9"));
    // Each dripping client is dropped without an answer.
    for (auto& d : druppels)
        EXPECT_EQ(d->lees_tot_einde(), "");
}

// A request whose head does not end within its limit is refused as soon as
// the limit is reached, however much more the client sends; so is one with
// too many header lines. The server serves on.
TEST_F(Draaiend, TeGroteKoppen)
{
    dienst.zet(waarden(-14.0));
    std::string veel_regels = "GET /metrics HTTP/1.1\r\n";
    for (int i = 0; i < 1000; ++i)
        veel_regels += "X: a\r\n";
    const std::string gevallen[] = {
        "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n",
        veel_regels + "\r\n",
        "GET /metrics HTTP/1.1\r\nX: " + std::string(1 << 20, 'a'),
    };
    for (const auto& verzoek : gevallen) {
        Ruwe_verbinding v(dienst.poort());
        ASSERT_TRUE(v.verbonden);
        std::thread zender([&] {
            // On and on, as a 256 MiB line would; until the server closes.
            if (v.stuur(verzoek))
                for (int i = 0; i < 256 && v.stuur(std::string(1 << 20, 'a')); ++i) {
                }
        });
        const std::string antwoord = v.lees_tot_einde();
        zender.join();
        EXPECT_TRUE(antwoord.starts_with("HTTP/1.1 431 ")) << antwoord.substr(0, 40);
    }
    auto a = klant().Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
}

// Malformed requests are refused with their status, and the connection closes.
TEST_F(Draaiend, MisvormdeVerzoeken)
{
    const std::pair<std::string, std::string> gevallen[] = {
        {"GET /metrics HTTP/2.0\r\n\r\n", "HTTP/1.1 505 "},
        {"GET /metrics\r\n\r\n", "HTTP/1.1 400 "},
        {"\x16\x03\x01\x02\x05\x01\x7f\x01\xfc\x03\x03\r\n\r\n", "HTTP/1.1 400 "}, // TLS
        {"GET /metrics HTTP/1.0\r\n\r\n", "HTTP/1.1 200 "},
    };
    for (const auto& [verzoek, begin] : gevallen) {
        Ruwe_verbinding v(dienst.poort());
        ASSERT_TRUE(v.verbonden);
        ASSERT_TRUE(v.stuur(verzoek));
        EXPECT_TRUE(v.lees_tot_einde().starts_with(begin)) << verzoek;
    }
}

TEST(Metriekdienst, StopSluitDePoort)
{
    Metriekdienst dienst("9.9");
    ASSERT_EQ(dienst.start({"127.0.0.1", 0}), std::nullopt);
    const int poort = dienst.poort();
    dienst.stop();
    httplib::Client k("127.0.0.1", poort);
    EXPECT_FALSE(k.Get("/metrics"));
    // The port is free again at once.
    Metriekdienst weer("9.9");
    EXPECT_EQ(weer.start({"127.0.0.1", poort}), std::nullopt);
}

// A meter that was scraped and is started again at once (a restart of its
// service) gets its port back: the scrapes' connections ended on its port
// must not hold it.
TEST(Metriekdienst, NaScrapesMeteenWeerOpDezelfdePoort)
{
    int poort = 0;
    {
        Metriekdienst dienst("9.9");
        ASSERT_EQ(dienst.start({"127.0.0.1", 0}), std::nullopt);
        poort = dienst.poort();
        for (int i = 0; i < 3; ++i) {
            httplib::Client k("127.0.0.1", poort);
            const auto a = k.Get("/metrics");
            ASSERT_TRUE(a);
            EXPECT_EQ(a->status, 200);
        }
    }
    Metriekdienst weer("9.9");
    EXPECT_EQ(weer.start({"127.0.0.1", poort}), std::nullopt);
    httplib::Client k("127.0.0.1", poort);
    const auto a = k.Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
}

} // namespace
