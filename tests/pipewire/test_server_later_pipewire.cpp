// A sound server that is not there when the meter starts, and one that
// restarts under a running meter, as a station's machine and a desktop's
// autostart meet them: the meter without a window waits for its input, finds
// the server when it starts, and keeps one loudness run across the restart
// (I of both parts); the seconds without a server are a loss in the log,
// never digital silence or a silence alarm.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "app/meter.h"
#include "audio/geluidsbibliotheek.h"
#include "steun/eigen_mappen.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"
#include "steun/zonder_venster.h"

namespace {

// A runtime folder of this test's own, kept across the restart as a
// desktop session keeps its own; short, as sockets live in it.
struct EigenServer {
    QString map = QStringLiteral("/tmp/korvel-pwl-%1").arg(QCoreApplication::applicationPid());

    EigenServer()
    {
        QDir().mkpath(map);
        QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The test's own pactl calls reach this server.
        setenv("XDG_RUNTIME_DIR", map.toUtf8().constData(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + map + "/bus").toUtf8().constData(), 1);
    }
    ~EigenServer() { QProcess::execute(KORVEL_PW_SCRIPT, {"stop", map}); }
    bool doe(const char* actie) const { return QProcess::execute(KORVEL_PW_SCRIPT, {actie, map}) == 0; }
};

std::vector<std::string> velden(const std::string& regel)
{
    std::vector<std::string> v;
    std::string veld;
    bool tussen_aanhalingstekens = false;
    for (char c : regel) {
        if (c == '"') {
            tussen_aanhalingstekens = !tussen_aanhalingstekens;
        } else if (c == ',' && !tussen_aanhalingstekens) {
            v.push_back(veld);
            veld.clear();
        } else if (c != '\r') {
            veld += c;
        }
    }
    v.push_back(veld);
    return v;
}

// In the window, which tries nothing again by itself: only the device watch
// can find a sound server that starts after the meter.
TEST(ServerLaterPipewire, HetVensterVindtEenLatereServer)
{
    EigenServer server;
    setenv("JACK_DEFAULT_SERVER", "korvel-geen", 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    EigenMappen mappen;
    Meter m(Schalen(), echte_keuzes());
    const auto status = [&] { return tekst_van(&m, "status").toStdString(); };
    ASSERT_TRUE(wacht_tot([&] { return status() == "geen ingang gevonden, proefbeeld"; }, 10)) << status();
    ASSERT_TRUE(server.doe("servers-start"));
    ASSERT_TRUE(wacht_tot([&] { return status().starts_with("actief, "); }, 20)) << status();
    EXPECT_FALSE(m.opname().demo());
    EXPECT_FALSE(m.opname().ingangen().empty());
}

TEST(ServerLaterPipewire, ZonderVensterWachtEnHoudtDeRunOverEenHerstart)
{
    EigenServer server;
    ZonderVenster m;
    const QString log = QDir(m.map.path()).filePath("log.csv");
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    // No JACK server to find through ALSA's jack device.
    omgeving.insert("JACK_DEFAULT_SERVER", "korvel-geen");
    m.start({"--headless", "--device", "alsa:pipewire", "--loudness", "--silence", "2", "--log", log}, omgeving);

    // No server yet: the run waits, and says what for.
    ASSERT_TRUE(m.wacht_op_regel("wacht op een ingang", 15)) << m.uit.toStdString();
    ASSERT_EQ(m.p.state(), QProcess::Running) << m.p.readAllStandardError().toStdString();

    // The server starts, and the run finds it.
    const auto voor_start = m.uit.size();
    ASSERT_TRUE(server.doe("servers-start"));
    std::optional<PipewireGeluid> geluid;
    geluid.emplace(std::pow(10.0, -14.0 / 20.0));
    zet_standaard("source", "korvel-uit.monitor");
    ASSERT_TRUE(m.wacht_op_regel("actief, 2 kanaal(en), 48000 Hz", 40, voor_start)) << m.uit.toStdString();
    draai(8.0);

    // The server goes, and comes back four seconds later.
    const auto voor_herstart = m.uit.size();
    geluid.reset();
    ASSERT_TRUE(server.doe("servers-stop"));
    draai(4.0);
    ASSERT_TRUE(server.doe("servers-start"));
    geluid.emplace(std::pow(10.0, -24.0 / 20.0));
    zet_standaard("source", "korvel-uit.monitor");
    ASSERT_TRUE(m.wacht_op_regel("actief, 2 kanaal(en), 48000 Hz", 40, voor_herstart)) << m.uit.toStdString();
    draai(8.0);
    m.p.terminate();
    ASSERT_TRUE(m.p.waitForFinished(10000));
    m.uit += QString::fromUtf8(m.p.readAllStandardOutput());
    EXPECT_EQ(m.p.exitCode(), 0);
    // The audio libraries' own lines stay off standard error.
    EXPECT_FALSE(QString::fromUtf8(m.p.readAllStandardError()).contains("Expression"));

    QFile bestand(log);
    ASSERT_TRUE(bestand.open(QIODevice::ReadOnly));
    const QStringList regels = QString::fromUtf8(bestand.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(regels.size(), 20);
    int heel_verloren = 0;
    std::optional<double> laatste_i;
    for (qsizetype i = 1; i < regels.size(); ++i) {
        const auto v = velden(regels[i].toStdString());
        ASSERT_EQ(v.size(), 13u) << regels[i].toStdString();
        if (v[11] == "1" && v[1].empty()) {
            // A second lost whole: no level, and no silence either.
            ++heel_verloren;
            EXPECT_NE(v[9], "1") << regels[i].toStdString();
        }
        if (!v[6].empty()) laatste_i = std::stod(v[6]);
    }
    EXPECT_GE(heel_verloren, 2) << regels.join('\n').toStdString();
    // One run: about 8 s at -14 and 8 s at -24 LUFS give -16.6 LUFS; a run
    // begun anew at the restart would read -24.
    ASSERT_TRUE(laatste_i);
    EXPECT_NEAR(*laatste_i, -16.6, 1.0);
    // The input is named by its key.
    EXPECT_TRUE(regels.join('\n').contains(",alsa:pipewire,")) << regels.join('\n').toStdString();
}

} // namespace
