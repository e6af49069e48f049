// The value of --metrics: [ADDRESS:]PORT, the loopback address when none is
// named, and anything else refused.
#include <gtest/gtest.h>

#include "app/luisteradres.h"

namespace {

TEST(Luisteradres, Geldig)
{
    struct Geval {
        const char* tekst;
        Luisteradres adres;
        const char* terug;
    };
    for (const Geval& g : {
             Geval{"9477", {"127.0.0.1", 9477}, "127.0.0.1:9477"},
             Geval{"1", {"127.0.0.1", 1}, "127.0.0.1:1"},
             Geval{"65535", {"127.0.0.1", 65535}, "127.0.0.1:65535"},
             Geval{"09477", {"127.0.0.1", 9477}, "127.0.0.1:9477"}, // decimal, not octal
             Geval{"0.0.0.0:9477", {"0.0.0.0", 9477}, "0.0.0.0:9477"},
             Geval{"192.168.1.20:80", {"192.168.1.20", 80}, "192.168.1.20:80"},
             Geval{"[::1]:9477", {"::1", 9477}, "[::1]:9477"},
             Geval{"[::]:9477", {"::", 9477}, "[::]:9477"},
             Geval{"[fe80::1:2]:9477", {"fe80::1:2", 9477}, "[fe80::1:2]:9477"},
             Geval{"[::ffff:10.0.0.1]:9477", {"::ffff:10.0.0.1", 9477}, "[::ffff:10.0.0.1]:9477"},
             Geval{"localhost:9477", {"localhost", 9477}, "localhost:9477"},
             Geval{"studio-1.lan:9477", {"studio-1.lan", 9477}, "studio-1.lan:9477"},
         }) {
        const auto a = lees_luisteradres(g.tekst);
        ASSERT_TRUE(a) << g.tekst;
        EXPECT_EQ(*a, g.adres) << g.tekst;
        EXPECT_EQ(luisteradres_tekst(*a), g.terug) << g.tekst;
    }
}

TEST(Luisteradres, Misvormd)
{
    for (const char* tekst : {"",
                              "0",
                              "65536",
                              "99999",
                              "123456",
                              "-1",
                              "+9477",
                              " 9477",
                              "9477 ",
                              "94a7",
                              "0x10",
                              ":9477",
                              "0.0.0.0:",
                              "0.0.0.0",
                              "0.0.0.0:0",
                              "256.0.0.1:9477",
                              "1.2.3:9477",
                              "1.2.3.4.5:9477",
                              "1..3.4:9477",
                              "::1:9477",
                              "[::1]",
                              "[]:9477",
                              "[1.2.3.4]:9477",
                              "[::g]:9477",
                              "[1::2::3]:9477",
                              "-host:9477",
                              "host-:9477",
                              "a b:9477",
                              "host..lan:9477",
                              "host/x:9477",
                              "$(id):9477",
                              "1.2.3.4:9477:1"})
        EXPECT_FALSE(lees_luisteradres(tekst)) << '"' << tekst << '"';
}

} // namespace
