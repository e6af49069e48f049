// A lost input in a run that watches (--silence, --log), on a JACK server of
// this test's own that is killed while measured and started again: the alarm
// of its own kind ("WEG", "ingang weg N s"), the log's mark in its input
// column, and the way back, without the demo picture in between.
#include <QLabel>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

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
    const std::string naam = "system  [JACK Audio Connection Kit]";
    // The input column marks the loss (it names the input when it changes),
    // the alarm column holds the alarm, and the name comes back with the input.
    const std::string ingang = std::to_string(*system) + ": " + naam;
    const auto weg = tekst.find(",weg: " + ingang + "\r\n");
    ASSERT_NE(weg, std::string::npos) << tekst;
    const auto alarm = tekst.find(",1,\r\n", weg);
    EXPECT_NE(alarm, std::string::npos) << tekst;
    EXPECT_NE(tekst.find("," + ingang + "\r\n", weg), std::string::npos) << tekst;
}

} // namespace
