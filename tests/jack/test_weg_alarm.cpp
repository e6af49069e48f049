// A lost input in a run that watches (--silence, --log), on a JACK server of
// this test's own that is killed while measured and started again: the alarm
// of its own kind ("WEG", "ingang weg N s"), the log's column of its own
// for it (a loss is no silence), and the way back, without the demo picture
// in between.
#include <QLabel>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "app/meetkern.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_wacht.h"
#include "steun/venster.h"
#include "ui/thema.h"

namespace {

const std::string SERVER = "korvel-weg-alarm";

TEST(WegAlarm, EenVerlorenIngangIsEenAlarmEnHetLogMarkeertHet)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto system = apparaat("system", "JACK");
    ASSERT_TRUE(system);
    QTemporaryDir map;
    const std::filesystem::path log = std::filesystem::path(map.path().toStdString()) / "log.csv";

    Startkeuzes k = echte_keuzes(*system);
    k.stilte = 1;
    k.log = log;
    auto m = std::make_unique<Meter>(Schalen(), std::move(k));
    const auto status = [&] { return tekst_van(m.get(), "status").toStdString(); };
    const auto lamp = [&] { return kind<QLabel>(m.get(), "stil"); };
    ASSERT_TRUE(wacht_tot([&] { return status() == "actief, 2 kanaal(en), 48000 Hz"; }, 5)) << status();
    draai(1.2);

    ASSERT_EQ(std::system(("kill -9 " + server_pid(SERVER)).c_str()), 0);
    ASSERT_TRUE(wacht_tot([&] { return status().rfind("ingang weg ", 0) == 0; }, 10)) << status();
    EXPECT_EQ(lamp()->text(), "WEG");
    EXPECT_EQ(lamp()->palette().color(QPalette::Window), thema::AAN_ROOD);
    EXPECT_FALSE(m->opname().demo());
    draai(1.2);

    ASSERT_EQ(server("start", SERVER), 0);
    ASSERT_TRUE(wacht_tot([&] { return status() == "actief, 2 kanaal(en), 48000 Hz"; }, 20)) << status();
    EXPECT_EQ(lamp()->palette().color(QPalette::Window), thema::OVER_UIT_ACHTER);
    draai(1.2);
    m->close();
    m.reset();
    server("stop", SERVER);

    std::ifstream in(log, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string tekst = s.str();
    // The first line names the input by its key. The loss has a column of
    // its own: a second lost whole has no level, and the silence column
    // stays 0 in it (the alarm that is on is the loss's); then the input
    // comes back.
    EXPECT_NE(tekst.find(",jack:system,"), std::string::npos) << tekst;
    std::istringstream regels(tekst);
    std::string regel;
    std::getline(regels, regel);
    int heel_verloren = 0, terug = 0;
    while (std::getline(regels, regel)) {
        std::vector<std::string> v;
        std::istringstream velden(regel.substr(0, regel.size() - 1));
        for (std::string veld; std::getline(velden, veld, ',');)
            v.push_back(veld);
        if (v.size() < 11) continue;
        const bool weg = v.size() > 11 && v[11] == "1";
        if (weg && v[1].empty()) {
            ++heel_verloren;
            EXPECT_NE(v[9], "1") << regel;
        } else if (!weg && heel_verloren > 0 && !v[1].empty()) {
            ++terug;
        }
    }
    EXPECT_GE(heel_verloren, 1) << tekst;
    EXPECT_GE(terug, 1) << tekst;
}

} // namespace
