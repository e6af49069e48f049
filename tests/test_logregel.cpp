// The log's lines: the local time with its offset, one line per wall-clock
// second with the second's peaks, over, loudness and silence, the input's
// name when it changed, and CSV that any reader splits right, with a decimal
// point under every locale.
#include <gtest/gtest.h>

#include <vector>

#include "metering/decibel.h"
#include "metering/logregel.h"

namespace {

TEST(Logregel, TijdMetVerschuiving)
{
    struct Geval {
        std::int64_t utc;
        int verschuiving;
        const char* tekst;
    };
    for (const Geval& g : {
             Geval{0, 0, "1970-01-01T00:00:00+00:00"},
             Geval{1'797'468'000, 3600, "2026-12-17T01:40:00+01:00"},      // 00:40 UTC
             Geval{1'797'468'000, -5 * 3600, "2026-12-16T19:40:00-05:00"}, // back over midnight
             Geval{1'797'468'000, 5 * 3600 + 1800, "2026-12-17T06:10:00+05:30"},
             Geval{951'782'399, 0, "2000-02-28T23:59:59+00:00"},
             Geval{951'782'400 + 86'399, 0, "2000-02-29T23:59:59+00:00"}, // a leap day
             Geval{1'782'864'000, 7200, "2026-07-01T02:00:00+02:00"},
         })
        EXPECT_EQ(log_tijd(g.utc, g.verschuiving), g.tekst) << g.utc << " " << g.verschuiving;
}

TEST(Logregel, Kop)
{
    EXPECT_EQ(log_kop(),
              "tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang,weg,luidheid\r\n");
}

Cyclusmeting meting(double l_db, double r_db, std::string ingang = "2: system (JACK Audio Connection Kit)")
{
    Cyclusmeting c;
    c.piek = std::array{db2lin(l_db), db2lin(r_db)};
    c.ingang = std::move(ingang);
    return c;
}

// The cycles of a second make one line when the next second begins: highest
// peaks, over from the peaks, the input's name on the first line only.
TEST(Logregel, EenRegelPerSeconde)
{
    Logverzamelaar v(wandklok_tijd([](std::int64_t) { return 3600; }));
    const std::int64_t t0 = 1'797'468'000'000; // ms
    EXPECT_EQ(v.stap(t0 + 500, meting(-30.0, -40.0)), std::nullopt);
    EXPECT_EQ(v.stap(t0 + 980, meting(-23.04, -41.0)), std::nullopt);
    EXPECT_EQ(v.stap(t0 + 1000, meting(-10.0, 0.0)),
              "2026-12-17T01:40:00+01:00,-23.0,-40.0,0,,,,,,,2: system (JACK Audio Connection Kit),,\r\n");
    // A full-scale sample is an over; the same input is not named again.
    EXPECT_EQ(v.stap(t0 + 2000, meting(-90.0, -90.0)), "2026-12-17T01:40:01+01:00,-10.0,0.0,1,,,,,,,,,\r\n");
    // A cycle that measured nothing leaves the peaks of its second; a second
    // without any measured cycle has empty peak and over fields.
    Cyclusmeting niets;
    niets.ingang = "2: system (JACK Audio Connection Kit)";
    EXPECT_EQ(v.stap(t0 + 3000, niets), "2026-12-17T01:40:02+01:00,-90.0,-90.0,0,,,,,,,,,\r\n");
    EXPECT_EQ(v.stap(t0 + 4000, niets), "2026-12-17T01:40:03+01:00,,,,,,,,,,,,\r\n");
    // Digital silence is the floor; the end of the run gives the second under way.
    EXPECT_EQ(v.stap(t0 + 5000, Cyclusmeting{std::array{0.0, 0.0}, {}, {}, {}, niets.ingang, {}}),
              "2026-12-17T01:40:04+01:00,,,,,,,,,,,,\r\n");
    EXPECT_EQ(v.sluit(), "2026-12-17T01:40:05+01:00,-140.0,-140.0,0,,,,,,,,,\r\n");
    EXPECT_EQ(v.sluit(), std::nullopt);
}

// With loudness: M is the highest of the second, S, I, LRA and TP as of its
// last cycle; the silence alarm counts when on in any cycle; a new input is
// named, between quotes when the name holds a comma or a quote.
TEST(Logregel, LuidheidStilteEnIngang)
{
    Logverzamelaar v(wandklok_tijd([](std::int64_t) { return 0; }));
    const std::int64_t t0 = 1'797'468'000'000;
    Cyclusmeting c = meting(-23.0, -23.0, "HDA Intel: ALC \"3246\" (hw:0,0)");
    c.stilte = false;
    c.luid = Luidheidwaarden{-22.96, -23.0, {}, {}, -23.0};
    v.stap(t0, c);
    c.luid = Luidheidwaarden{-23.5, -23.04, -23.01, 0.0, -22.94};
    c.stilte = true;
    v.stap(t0 + 20, c);
    c.stilte = false;
    EXPECT_EQ(v.stap(t0 + 1000, c), "2026-12-17T00:40:00+00:00,-23.0,-23.0,0,-23.0,-23.0,-23.0,0.0,-22.9,1,"
                                    "\"HDA Intel: ALC \"\"3246\"\" (hw:0,0)\",,\r\n");
    c.ingang = "3: pulse (ALSA)";
    v.stap(t0 + 1500, c);
    EXPECT_EQ(v.stap(t0 + 2000, c),
              "2026-12-17T00:40:01+00:00,-23.0,-23.0,0,-23.5,-23.0,-23.0,0.0,-22.9,0,3: pulse (ALSA),,\r\n");
    // A live run's loss has its own column: 1 when any cycle of the second
    // had the input lost, whose peaks are then empty; 0 with the input there.
    c.weg = false;
    v.stap(t0 + 2500, c);
    Cyclusmeting weg;
    weg.weg = true;
    weg.stilte = false;
    weg.ingang = c.ingang;
    v.stap(t0 + 2700, weg);
    EXPECT_EQ(v.stap(t0 + 3000, weg), "2026-12-17T00:40:02+00:00,-23.0,-23.0,0,-23.5,,,,,0,,1,\r\n");
    EXPECT_EQ(v.stap(t0 + 4000, c), "2026-12-17T00:40:03+00:00,,,,,,,,,0,,1,\r\n");
    EXPECT_EQ(v.sluit(), "2026-12-17T00:40:04+00:00,-23.0,-23.0,0,-23.5,-23.0,-23.0,0.0,-22.9,0,,0,\r\n");
    // A feed's loudness alarm likewise: 1 when it was on in any cycle of the second.
    c.luidheid = false;
    v.stap(t0 + 5000, c);
    c.luidheid = true;
    v.stap(t0 + 5500, c);
    c.luidheid = false;
    EXPECT_EQ(v.stap(t0 + 6000, c), "2026-12-17T00:40:05+00:00,-23.0,-23.0,0,-23.5,-23.0,-23.0,0.0,-22.9,0,,0,1\r\n");
}

// The longest line a second can give stays under 10 MB a day.
TEST(Logregel, EenDagOnderTienMegabyte)
{
    Logverzamelaar v(wandklok_tijd([](std::int64_t) { return -(12 * 3600 + 45 * 60); }));
    Cyclusmeting c = meting(-139.9, -139.9, "");
    c.luid = Luidheidwaarden{-100.5, -100.5, -100.5, 100.5, -100.5};
    c.stilte = true;
    v.stap(1'797'468'000'000, c);
    const std::string regel = *v.stap(1'797'468'001'000, c);
    EXPECT_LT(regel.size() * 86'400, 10'000'000u) << regel;
}

} // namespace
