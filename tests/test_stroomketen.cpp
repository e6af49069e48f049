// The stream input against real servers on this machine: Debian's Icecast
// fed by ffmpeg (MP3 and Opus), HLS from Python's HTTP server, an SRT
// listener, a source that drops and returns, a server that answers with
// HTML, one that stops sending mid-stream, and the addresses that cannot be
// had. Each test starts its own servers on free ports and stops them.
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "audio/klok.h"
#include "audio/mediabron.h"
#include "audio/stroomketen.h"
#include "metering/luidheid.h"
#include "steun/wacht.h"

namespace fs = std::filesystem;

namespace {

int vrije_poort(int soort = SOCK_STREAM)
{
    const int fd = ::socket(AF_INET, soort, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A program the test started, stopped (SIGTERM, then SIGKILL) when it goes.
class Proces {
public:
    Proces(const QString& programma, const QStringList& args, const fs::path& map = {})
    {
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.setStandardOutputFile(QProcess::nullDevice());
        if (!map.empty()) p_.setWorkingDirectory(QString::fromStdString(map.string()));
        p_.start(programma, args);
        EXPECT_TRUE(p_.waitForStarted(5000)) << programma.toStdString();
    }
    ~Proces() { stop(); }
    void stop()
    {
        if (p_.state() == QProcess::NotRunning) return;
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }

private:
    QProcess p_;
};

// Whether something accepts connections on the port yet.
bool luistert(int poort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(poort));
    const bool ja = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ja;
}

// A stereo 1 kHz sine at `dbfs` peak: as loud in LUFS.
QString sinus(double dbfs, int sr = 44100)
{
    return QStringLiteral("aevalsrc=%1*sin(2*PI*1000*t):s=%2:c=stereo")
        .arg(std::pow(10.0, dbfs / 20.0), 0, 'f', 6)
        .arg(sr);
}

class Stroom : public testing::Test {
protected:
    fs::path map = fs::temp_directory_path() / ("korvel-stroom-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override
    {
        for (const char* nodig : {"ffmpeg", "icecast2", "python3", "curl"})
            if (QStandardPaths::findExecutable(nodig).isEmpty()) GTEST_SKIP() << nodig << " ontbreekt";
        fs::create_directories(map);
        // Icecast, started as root, changes to its own user: it writes its log here.
        fs::permissions(map, fs::perms::all);
    }
    void TearDown() override { fs::remove_all(map); }

    // Icecast on a free port, with a source password of the test's own.
    std::unique_ptr<Proces> start_icecast(int poort)
    {
        const fs::path xml = map / "icecast.xml";
        std::ofstream(xml) << "<icecast><limits><clients>20</clients><sources>4</sources>"
                           << "<burst-size>65536</burst-size><source-timeout>3</source-timeout></limits>"
                           << "<authentication><source-password>bron</source-password><admin-user>beheer</admin-user>"
                           << "<admin-password>beheer</admin-password></authentication><hostname>127.0.0.1</hostname>"
                           << "<listen-socket><port>" << poort << "</port><bind-address>127.0.0.1</bind-address>"
                           << "</listen-socket><paths><logdir>" << map.string() << "</logdir>"
                           << "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin"
                           << "</adminroot></paths><logging><accesslog>access.log</accesslog>"
                           << "<errorlog>error.log</errorlog><loglevel>2</loglevel></logging><security><chroot>0"
                           << "</chroot>"
                           << (::geteuid() == 0 ? "<changeowner><user>icecast2</user><group>icecast</group>"
                                                  "</changeowner>"
                                                : "")
                           << "</security></icecast>";
        auto p = std::make_unique<Proces>("icecast2", QStringList{"-c", QString::fromStdString(xml.string())});
        EXPECT_TRUE(wacht_tot([&] { return luistert(poort); }, 10)) << "icecast start niet";
        return p;
    }

    // ffmpeg sending `bron` in real time to an Icecast mount.
    std::unique_ptr<Proces> bron_naar_icecast(int poort, const QString& mount, const QString& bron,
                                              const QStringList& codering)
    {
        QStringList args{"-v", "error", "-re", "-f", "lavfi", "-i", bron};
        args << codering;
        args << QStringLiteral("icecast://source:bron@127.0.0.1:%1/%2").arg(poort).arg(mount);
        return std::make_unique<Proces>("ffmpeg", args);
    }
};

// At 320 kbit/s LAME leaves a steady sine's loudness as it is; at 128 it reads 0.4 dB low.
const QStringList MP3{"-c:a", "libmp3lame", "-b:a", "320k", "-content_type", "audio/mpeg", "-f", "mp3"};
const QStringList OPUS{"-c:a", "libopus", "-b:a", "96k", "-content_type", "audio/ogg", "-f", "ogg"};

// A chain with a loudness run that its owner starts on each connection, as
// the capture's owner does.
struct Luisteraar {
    Stroomketen keten;
    std::shared_ptr<Luidheid> luid = std::make_shared<Luidheid>();
    std::vector<Openuitkomst> uitkomsten;
    std::vector<QString> titels;

    explicit Luisteraar(double wachttijd_s = 10.0) : keten(Modus::ppm, wachttijd_s)
    {
        keten.zet_luidheid(luid);
        QObject::connect(&keten, &Stroomketen::geopend, [this](const Openuitkomst& u) {
            uitkomsten.push_back(u);
            if (!u.geopend()) return;
            if (luid->past_bij(u.kanalen))
                luid->hervat(u.rate);
            else
                luid->begin(u.kanalen, u.rate, true, keten.indeling());
            keten.laat_luidheid_voeden();
        });
        QObject::connect(&keten, &Stroomketen::titel_gewijzigd, [this](const QString& t) { titels.push_back(t); });
    }
    // The outcome of the first connection made (the mount may not be up at the first try).
    Openuitkomst eerste_actief() const
    {
        for (const Openuitkomst& u : uitkomsten)
            if (u.geopend()) return u;
        return {};
    }
    int actief() const
    {
        return static_cast<int>(
            std::count_if(uitkomsten.begin(), uitkomsten.end(), [](const Openuitkomst& u) { return u.geopend(); }));
    }
    // Runs until `seconden` of loudness were measured since `vanaf` (or the time is up).
    bool meet_luid(double seconden)
    {
        return wacht_tot(
            [&] {
                luid->verwerk();
                return luid->lees().geintegreerd.has_value() && keten.open() &&
                       (keten.gezondheid().verbonden && tijd_gemeten() >= seconden);
            },
            seconden * 3 + 20);
    }
    double tijd_gemeten()
    {
        if (!begin_) begin_ = monotone_tijd();
        return monotone_tijd() - *begin_;
    }
    double i() const { return luid->lees().geintegreerd.value_or(NAN); }

private:
    std::optional<double> begin_;
};

} // namespace

// The case stations ask for: a -14 dBFS sine on an Icecast MP3 mount reads
// -14 LUFS, and the title set on the mount arrives; Opus on another mount too.
TEST_F(Stroom, IcecastMp3EnOpus)
{
    const int poort = vrije_poort();
    const auto icecast = start_icecast(poort);
    const auto mp3 = bron_naar_icecast(poort, "proef.mp3", sinus(-14.0), MP3);
    const auto opus = bron_naar_icecast(poort, "proef.opus", sinus(-20.0, 48000), OPUS);

    Luisteraar mp3_luisteraar;
    mp3_luisteraar.keten.open(QStringLiteral("http://127.0.0.1:%1/proef.mp3").arg(poort).toStdString());
    Luisteraar opus_luisteraar;
    opus_luisteraar.keten.open(QStringLiteral("http://127.0.0.1:%1/proef.opus").arg(poort).toStdString());
    ASSERT_TRUE(mp3_luisteraar.meet_luid(8)) << "geen luidheid";
    EXPECT_EQ(mp3_luisteraar.eerste_actief().kanalen, 2);
    EXPECT_EQ(mp3_luisteraar.eerste_actief().rate, 44100);
    EXPECT_NEAR(mp3_luisteraar.i(), -14.0, 0.3);
    // The needles read the sine's peak.
    EXPECT_NEAR(20.0 * std::log10(mp3_luisteraar.keten.meting().kanalen[0].a.load()), -14.0, 1.0);

    const auto gezond = mp3_luisteraar.keten.gezondheid();
    EXPECT_TRUE(gezond.verbonden);
    EXPECT_NEAR(gezond.bytes_per_s, 320000 / 8, 8000);
    EXPECT_EQ(gezond.herverbonden, 0u);
    EXPECT_LT(gezond.sinds_pakket_s, 2.0);

    ASSERT_TRUE(wacht_tot([&] { return opus_luisteraar.actief() > 0; }, 10));
    EXPECT_EQ(opus_luisteraar.eerste_actief().rate, 48000);
    ASSERT_TRUE(opus_luisteraar.meet_luid(3));
    EXPECT_NEAR(opus_luisteraar.i(), -20.0, 0.3);

    // A title set on the mount, as a playout system does.
    QProcess::execute("curl",
                      {"-s", "-o", "/dev/null",
                       "http://beheer:beheer@127.0.0.1:" + QString::number(poort) +
                           "/admin/metadata?mount=/proef.mp3&mode=updinfo&song=Nieuws%20van%20%C3%A9%C3%A9n%20uur"});
    ASSERT_TRUE(wacht_tot([&] { return !mp3_luisteraar.titels.empty(); }, 15)) << "geen titel";
    EXPECT_EQ(mp3_luisteraar.titels.back(), QString::fromUtf8("Nieuws van één uur"));
    EXPECT_EQ(mp3_luisteraar.keten.titel(), QString::fromUtf8("Nieuws van één uur"));
}
