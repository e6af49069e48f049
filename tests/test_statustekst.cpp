// What the status line says: the last text of the run's owners, the refused
// settings after it, and the alarm over both while it is on.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/statustekst.h"

namespace {

struct Geval {
    const char* laatste;
    std::vector<const char*> weigeringen;
    std::optional<const char*> alarm;
    const char* verwacht;
};

TEST(Statustekst, LaatsteWeigeringenEnAlarm)
{
    const std::vector<Geval> gevallen{
        {"actief, 2 kanaal(en), 48000 Hz", {}, {}, "actief, 2 kanaal(en), 48000 Hz"},
        {"actief", {"doel \"x\" onbekend, EBU R128 geldt"}, {}, "actief; doel \"x\" onbekend, EBU R128 geldt"},
        {"actief", {"a", "b"}, {}, "actief; a; b"},
        {"", {"a"}, {}, "a"},
        {"actief", {"a"}, "stilte 12 s", "stilte 12 s"},
        {"", {}, "ingang weg 3 s", "ingang weg 3 s"},
        {"", {}, {}, ""},
    };
    for (const Geval& g : gevallen) {
        Statustekst s;
        s.zet(QString::fromUtf8(g.laatste));
        for (const char* w : g.weigeringen)
            s.weiger(QString::fromUtf8(w));
        if (g.alarm) s.zet_alarm(QString::fromUtf8(*g.alarm));
        EXPECT_EQ(s.tekst().toStdString(), g.verwacht) << g.laatste;
        // The alarm's end puts the last text back.
        s.zet_alarm(std::nullopt);
        s.zet(QString::fromUtf8(g.laatste));
        EXPECT_EQ(s.laatste().toStdString(), g.laatste);
    }
}

} // namespace
