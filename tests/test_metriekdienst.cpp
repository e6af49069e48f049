// The metrics endpoint as a scraper meets it: the page at /metrics with its
// content type, a link at /, 404 and 405, a port that is taken told in a text,
// and clients that connect and send nothing do not keep the next scrape out.
#include <gtest/gtest.h>

#include <chrono>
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
    dienst.zet(waarden(-14.0));
    auto k = klant();
    auto a = k.Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->get_header_value("Content-Type"), METRIEK_INHOUDSTYPE);
    EXPECT_EQ(a->body, metriekpagina(waarden(-14.0), "9.9"));

    dienst.zet(waarden(-20.5));
    a = k.Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->body, metriekpagina(waarden(-20.5), "9.9"));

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

// A connection that sends nothing: it holds one of the server's few
// connections until the server's time-out drops it.
class Stille_verbinding {
public:
    explicit Stille_verbinding(int poort)
    {
        s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_port = htons(static_cast<unsigned short>(poort));
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        verbonden = connect(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0;
    }
    ~Stille_verbinding()
    {
#ifdef _WIN32
        closesocket(s);
#else
        close(s);
#endif
    }
    bool verbonden = false;

private:
#ifdef _WIN32
    SOCKET s;
#else
    int s;
#endif
};

TEST_F(Draaiend, StilleKlantenHoudenDeVolgendeNietBuiten)
{
    dienst.zet(waarden(-14.0));
    std::vector<std::unique_ptr<Stille_verbinding>> stil;
    for (int i = 0; i < 10; ++i) {
        stil.push_back(std::make_unique<Stille_verbinding>(dienst.poort()));
        ASSERT_TRUE(stil.back()->verbonden);
    }
    auto a = klant().Get("/metrics");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
}

TEST_F(Draaiend, TeLangVerzoek)
{
    auto a = klant().Get("/" + std::string(20000, 'a'));
    ASSERT_TRUE(a);
    EXPECT_GE(a->status, 400);
    EXPECT_LT(a->status, 500);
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

} // namespace
