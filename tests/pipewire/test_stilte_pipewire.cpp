// The silence alarm and the log on a headless PipeWire: the default input is
// first a silent sink's monitor, then the monitor of the output that carries
// a -14 dBFS sine; the window runs with --loudness, --silence 2 and --log.
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"
#include "ui/thema.h"

namespace {

TEST(StiltePipewire, AlarmOpEenStilleBronEnWegAlsHetGeluidKomt)
{
    PipewireGeluid geluid(0.2);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);
    QTemporaryDir map;
    const std::filesystem::path log = std::filesystem::path(map.path().toStdString()) / "log.csv";

    Startkeuzes k = echte_keuzes(*pulse);
    k.luidheid = true;
    k.stilte = 2;
    k.log = log;
    auto m = std::make_unique<Meter>(Schalen(), std::move(k));
    const auto status = [&] { return tekst_van(m.get(), "status").toStdString(); };
    const auto lamp = [&] { return kind<QLabel>(m.get(), "stil")->palette().color(QPalette::Window); };
    ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 5));
    ASSERT_TRUE(wacht_tot([&] { return status() == "stilte 2 s"; }, 10)) << status();
    EXPECT_EQ(lamp(), thema::AAN_ROOD);
    // Counting on, so the log holds a whole silent second with the alarm on.
    ASSERT_TRUE(wacht_tot([&] { return status() == "stilte 4 s"; }, 5)) << status();

    zet_standaard("source", "korvel-uit.monitor");
    emit kind<QComboBox>(m.get(), "ingang")->activated(kind<QComboBox>(m.get(), "ingang")->currentIndex());
    ASSERT_TRUE(wacht_tot([&] { return status().find("stilte") == std::string::npos; }, 10)) << status();
    EXPECT_EQ(lamp(), thema::OVER_UIT_ACHTER);
    ASSERT_TRUE(wacht_tot([&] { return tekst_van(m.get(), "luid_s") == "-14.0"; }, 10))
        << tekst_van(m.get(), "luid_s").toStdString();
    draai(1.5);
    m->close();
    m->opname().sluit();

    std::ifstream in(log, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> regels;
    for (std::string r; std::getline(s, r);)
        regels.push_back(r);
    ASSERT_GT(regels.size(), 4u);
    bool stil = false;
    for (const auto& r : regels)
        stil = stil || r.find(",-140.0,-140.0,0,,,,,,1,") != std::string::npos;
    EXPECT_TRUE(stil) << "a silent second with the alarm on";
    const std::string& heel = regels[regels.size() - 2];
    EXPECT_NE(heel.find(",-14.0,-14.0,0,-14.0,-14.0,"), std::string::npos) << heel;
    // The alarm off, the input there.
    EXPECT_NE(heel.find(",0,,0,\r"), std::string::npos) << heel;
}

} // namespace
