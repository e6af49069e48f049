// The meter without a window, as a service runs it: no display at all, a
// -14 dBFS sine on a headless PipeWire, --loudness --log; SIGTERM ends it as a
// close of the window does, with the log's last line and the report written.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "steun/pipewire_geluid.h"
#include "steun/wacht.h"
#include "steun/zonder_venster.h"

namespace {

TEST(ZonderVensterPipewire, MeetLogtEnSchrijftHetRapportBijSigterm)
{
    PipewireGeluid geluid(0.2);
    zet_standaard("source", "korvel-uit.monitor");
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);

    ZonderVenster z;
    const QString log = QDir(z.map.path()).filePath("log.csv");
    z.start({"--headless", "--device", QString::number(*pulse), "--loudness", "--silence", "5", "--log", log});
    ASSERT_TRUE(z.wacht_op_regel("actief, 2 kanaal(en)", 15)) << z.uit.toStdString();
    draai(4.0);
    z.p.terminate();
    ASSERT_TRUE(z.p.waitForFinished(10000));
    z.uit += QString::fromUtf8(z.p.readAllStandardOutput());
    EXPECT_EQ(z.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(z.p.exitCode(), 0) << z.p.readAllStandardError().toStdString();

    // Every line: the local time with its offset, then the text.
    const QRegularExpression regel(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d \S.*$)");
    const QStringList regels = z.uit.split('\n', Qt::SkipEmptyParts);
    for (const QString& r : regels)
        EXPECT_TRUE(regel.match(r).hasMatch()) << r.toStdString();
    ASSERT_FALSE(regels.isEmpty());
    EXPECT_TRUE(regels.back().contains("rapport geschreven: ")) << z.uit.toStdString();

    const QStringList rapporten = QDir(z.map.path()).entryList({"log-rapport-*.png"});
    ASSERT_EQ(rapporten.size(), 1) << z.uit.toStdString();
    EXPECT_FALSE(QImage(QDir(z.map.path()).filePath(rapporten.front())).isNull());

    QFile bestand(log);
    ASSERT_TRUE(bestand.open(QIODevice::ReadOnly));
    const QString inhoud = QString::fromUtf8(bestand.readAll());
    EXPECT_TRUE(inhoud.contains(",-14.0,-14.0,0,")) << inhoud.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(z.map.path()).filePath("instellingen-peakmeter.json")));
}

TEST(ZonderVensterPipewire, ZonderIngangWachtHetErOp)
{
    // An ALSA without devices, no sound server and no JACK server: nothing to
    // measure yet. A run that watches waits for its input, saying so, and
    // ends as a close does.
    QTemporaryDir leeg;
    const QString alsa = QDir(leeg.path()).filePath("asound.conf");
    QFile conf(alsa);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.close();
    ZonderVenster z;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert("ALSA_CONFIG_PATH", alsa);
    omgeving.insert("XDG_RUNTIME_DIR", leeg.path());
    omgeving.insert("JACK_DEFAULT_SERVER", "korvel-geen");
    omgeving.insert("PULSE_SERVER", "unix:" + leeg.path() + "/geen");
    z.start({"--headless", "--device", "alsa:pipewire"}, omgeving);
    ASSERT_TRUE(z.wacht_op_regel("geen ingang gevonden, wacht op een ingang", 20)) << z.uit.toStdString();
    EXPECT_EQ(z.p.state(), QProcess::Running);
    z.p.terminate();
    ASSERT_TRUE(z.p.waitForFinished(10000));
    EXPECT_EQ(z.p.exitCode(), 0) << z.p.readAllStandardError().toStdString();
}

} // namespace
