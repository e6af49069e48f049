// Three feeds in one process, as a station runs them: three null sinks of a
// headless PipeWire, a -14 dBFS sine into the first, nothing into the second
// and a -30 dBFS sine into the third, one --headless --feeds run. Each feed's
// level, alarms and log are its own, each line names its feed, and one
// scrape carries all three.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "steun/bestand.h"
#include "steun/pipewire_geluid.h"
#include "steun/wacht.h"
#include "steun/zonder_venster.h"

namespace {

// A port nobody listens on now.
int vrije_poort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

QString scrape(int poort)
{
    QProcess curl;
    curl.start("curl", {"-s", "--max-time", "5", QStringLiteral("http://127.0.0.1:%1/metrics").arg(poort)});
    curl.waitForFinished(10000);
    return QString::fromUtf8(curl.readAllStandardOutput());
}

QStringList regels_van(const QString& pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

TEST(FeedsPipewire, ElkeFeedMeetAlarmeertEnLogtApart)
{
    std::vector<std::string> modules;
    for (const char* naam : {"feed-fm", "feed-am", "feed-web"})
        modules.push_back(pactl({"load-module", "module-null-sink", QString("sink_name=") + naam}));
    for (const char* naam : {"feed-fm.monitor", "feed-am.monitor", "feed-web.monitor"}) {
        // A monitor source shows a moment after its sink.
        ASSERT_TRUE(wacht_tot([&] { return pactl({"list", "short", "sources"}).find(naam) != std::string::npos; }, 5));
    }
    {
        const Sinus fm("feed-fm", 0.2);
        const Sinus web("feed-web", 0.0316228);

        ZonderVenster z;
        const QDir map(z.map.path());
        schrijf_bestand(map.filePath("feeds.json").toStdString(), R"({"feeds": [
  {"naam": "FM", "ingang": "pulse:feed-fm.monitor", "stilte": 2, "log": "fm.csv"},
  {"naam": "AM", "ingang": "pulse:feed-am.monitor", "stilte": 2, "log": "am.csv"},
  {"naam": "Web", "ingang": "pulse:feed-web.monitor", "doel": "ebu", "luidheidsalarm": 3, "log": "web.csv"}
]})");
        const int poort = vrije_poort();
        z.start(
            {"--headless", "--feeds", map.filePath("feeds.json"), "--loudness", "--metrics", QString::number(poort)});
        ASSERT_TRUE(z.wacht_op_regel("AM: stilte 2 s", 20)) << z.uit.toStdString();
        ASSERT_TRUE(z.wacht_op_regel("Web: luidheid te laag", 20)) << z.uit.toStdString();
        const QString pagina = scrape(poort);
        z.p.terminate();
        ASSERT_TRUE(z.p.waitForFinished(10000));
        z.uit += QString::fromUtf8(z.p.readAllStandardOutput());
        EXPECT_EQ(z.p.exitCode(), 0) << z.p.readAllStandardError().toStdString();

        // Each line: the time, then the feed's name.
        const QRegularExpression regel(R"(^\S+ (FM|AM|Web): \S.*$)");
        for (const QString& r : z.uit.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(regel.match(r).hasMatch()) << r.toStdString();
        for (const char* feed : {"FM", "AM", "Web"})
            EXPECT_TRUE(z.uit.contains(QStringLiteral("%1: actief, 2 kanaal(en)").arg(feed))) << z.uit.toStdString();
        EXPECT_FALSE(z.uit.contains("FM: stilte")) << z.uit.toStdString();
        EXPECT_FALSE(z.uit.contains("FM: luidheid te")) << z.uit.toStdString();

        // One scrape, three feeds, each with its own figures.
        for (const char* deel :
             {"korvel_sample_peak_dbfs{feed=\"FM\",channel=\"L\"} -13.97",
              "korvel_sample_peak_dbfs{feed=\"Web\",channel=\"L\"} -29.99", "korvel_silence_alarm{feed=\"AM\"} 1",
              "korvel_silence_alarm{feed=\"FM\"} 0", "korvel_loudness_alarm{feed=\"Web\"} 1",
              "korvel_input_up{feed=\"AM\"} 1", "korvel_input_info{feed=\"Web\",input=\"pulse:feed-web.monitor\"} 1"})
            EXPECT_TRUE(pagina.contains(deel)) << deel << "\n" << pagina.toStdString();

        // Each log: its own input and its own figures; a report beside each
        // log that measured the loudness.
        const QStringList fm_log = regels_van(map.filePath("fm.csv"));
        const QStringList am_log = regels_van(map.filePath("am.csv"));
        const QStringList web_log = regels_van(map.filePath("web.csv"));
        ASSERT_GE(fm_log.size(), 4);
        ASSERT_GE(am_log.size(), 4);
        ASSERT_GE(web_log.size(), 4);
        EXPECT_TRUE(fm_log[1].contains("pulse:feed-fm.monitor")) << fm_log[1].toStdString();
        EXPECT_TRUE(am_log[1].contains("pulse:feed-am.monitor")) << am_log[1].toStdString();
        EXPECT_TRUE(fm_log.filter(",-14.0,-14.0,0,").size() >= 2) << fm_log.join('\n').toStdString();
        EXPECT_TRUE(web_log.filter(",-30.0,-30.0,0,").size() >= 2) << web_log.join('\n').toStdString();
        // The silence column: AM's alarm, never FM's; the loudness column: Web's.
        EXPECT_TRUE(am_log.filter(QRegularExpression(",1,[^,]*,0,$")).size() >= 1) << am_log.join('\n').toStdString();
        EXPECT_TRUE(fm_log.filter(QRegularExpression(",1,[^,]*,0,$")).isEmpty()) << fm_log.join('\n').toStdString();
        EXPECT_TRUE(web_log.filter(QRegularExpression(",0,1$")).size() >= 1) << web_log.join('\n').toStdString();
        EXPECT_EQ(map.entryList({"web-rapport-*.png"}).size(), 1) << z.uit.toStdString();
    }
    for (const auto& m : modules)
        QProcess::execute("pactl", {"unload-module", QString::fromStdString(m)});
}

TEST(FeedsPipewire, EenFoutInHetBestandWeigertHetGeheel)
{
    ZonderVenster z;
    const QString pad = QDir(z.map.path()).filePath("feeds.json");
    schrijf_bestand(pad.toStdString(), "{\"feeds\": [\n {\"naam\": \"FM\", \"ingang\": \"pulse:x\"},\n"
                                       " {\"naam\": \"AM\", \"ingang\": \"pulse:y\", \"stilte\": -1}\n]}");
    z.start({"--headless", "--feeds", pad});
    ASSERT_TRUE(z.p.waitForFinished(10000));
    EXPECT_EQ(z.p.exitCode(), 2);
    const QString fout = QString::fromUtf8(z.p.readAllStandardError());
    EXPECT_TRUE(fout.contains("regel 3: feed 2: \"stilte\" moet een heel aantal seconden zijn")) << fout.toStdString();
    EXPECT_TRUE(QString::fromUtf8(z.p.readAllStandardOutput()).isEmpty());
}

} // namespace
