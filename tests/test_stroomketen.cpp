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

// A source that drops for a few seconds and comes back: the chain says so,
// connects again by itself, and the same loudness run goes on.
TEST_F(Stroom, BronValtWegEnKomtTerug)
{
    const int poort = vrije_poort();
    const auto icecast = start_icecast(poort);
    auto bron = bron_naar_icecast(poort, "proef.mp3", sinus(-14.0), MP3);
    Luisteraar l;
    l.keten.open("http://127.0.0.1:" + std::to_string(poort) + "/proef.mp3");
    ASSERT_TRUE(l.meet_luid(4));
    bron->stop();
    ASSERT_TRUE(wacht_tot([&] { return !l.keten.gezondheid().verbonden; }, 60)) << "het verlies werd niet gezien";
    EXPECT_TRUE(l.keten.stilgevallen());
    ASSERT_FALSE(l.uitkomsten.empty());
    EXPECT_EQ(l.uitkomsten.back().soort, Openuitkomst::Soort::stroom_weg);
    EXPECT_NE(l.uitkomsten.back().oorzaak.find("de verbinding viel weg"), std::string::npos)
        << l.uitkomsten.back().oorzaak;
    EXPECT_NE(opname_tekst(l.uitkomsten.back()).indexOf("nieuwe poging over"), -1);
    draai(3);
    bron = bron_naar_icecast(poort, "proef.mp3", sinus(-14.0), MP3);
    const double terug = monotone_tijd();
    ASSERT_TRUE(wacht_tot([&] { return l.actief() == 2; }, 60)) << "niet opnieuw verbonden";
    std::printf("opnieuw verbonden %.1f s na de terugkeer van de bron\n", monotone_tijd() - terug);
    EXPECT_EQ(l.keten.gezondheid().herverbonden, 1u);
    ASSERT_TRUE(l.meet_luid(4));
    EXPECT_FALSE(l.keten.stilgevallen());
    // One run across the gap: the silence between is not measured.
    EXPECT_NEAR(l.i(), -14.0, 0.3);
}

// HLS segments from a plain HTTP server, an SRT feed from ffmpeg's listener,
// and MPEG-TS over UDP.
TEST_F(Stroom, HlsSrtEnUdp)
{
    fs::create_directories(map / "hls");
    Proces maak("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", sinus(-20.0, 48000) + ":d=12", "-c:a", "aac", "-b:a",
                           "192k", "-f", "hls", "-hls_time", "2", "-hls_list_size", "0", "-hls_playlist_type", "vod",
                           QString::fromStdString((map / "hls" / "lijst.m3u8").string())});
    ASSERT_TRUE(wacht_tot([&] { return fs::exists(map / "hls" / "lijst.m3u8"); }, 30));
    draai(1);
    const int http = vrije_poort();
    Proces server("python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(http)}, map / "hls");
    ASSERT_TRUE(wacht_tot([&] { return luistert(http); }, 10));
    Luisteraar hls;
    hls.keten.open("http://127.0.0.1:" + std::to_string(http) + "/lijst.m3u8");
    ASSERT_TRUE(hls.meet_luid(5));
    EXPECT_EQ(hls.eerste_actief().rate, 48000);
    EXPECT_NEAR(hls.i(), -20.0, 0.3);

    const int srt = vrije_poort(SOCK_DGRAM);
    // (Quiet: it complains on its way out when the chain hangs up.)
    Proces zender("ffmpeg", {"-v", "fatal", "-re", "-f", "lavfi", "-i", sinus(-18.0, 48000), "-c:a", "aac", "-b:a",
                             "192k", "-f", "mpegts", QStringLiteral("srt://127.0.0.1:%1?mode=listener").arg(srt)});
    Luisteraar srt_luisteraar;
    srt_luisteraar.keten.open("srt://127.0.0.1:" + std::to_string(srt));
    ASSERT_TRUE(srt_luisteraar.meet_luid(5));
    EXPECT_NEAR(srt_luisteraar.i(), -18.0, 0.3);

    // MPEG-TS over UDP, as a contribution feed comes: the chain listens on the port.
    const int udp = vrije_poort(SOCK_DGRAM);
    Luisteraar udp_luisteraar;
    udp_luisteraar.keten.open("udp://127.0.0.1:" + std::to_string(udp));
    Proces udp_zender("ffmpeg", {"-v", "error", "-re", "-f", "lavfi", "-i", sinus(-16.0, 48000), "-c:a", "mp2", "-b:a",
                                 "384k", "-f", "mpegts", QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(udp)});
    ASSERT_TRUE(udp_luisteraar.meet_luid(5));
    EXPECT_NEAR(udp_luisteraar.i(), -16.0, 0.3);
}

// What cannot be had is told in Dutch, and the chain tries again by itself.
TEST_F(Stroom, FoutenInHetNederlands)
{
    std::ofstream(map / "pagina.html") << "<!DOCTYPE html><html><head><title>Radio</title></head><body>"
                                       << std::string(4000, 'x') << "</body></html>";
    // A server that sends an MP3 stream's head and a few frames, then nothing;
    // and one with a certificate that no one signed.
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", sinus(-14.0) + ":d=1", "-c:a",
                                           "libmp3lame", QString::fromStdString((map / "kort.mp3").string())}),
              0);
    std::ofstream(map / "servers.py") << R"(import socket, ssl, sys, threading, time
def stil(poort):
    s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", poort)); s.listen(8)
    while True:
        c, _ = s.accept()
        c.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + open("kort.mp3", "rb").read())
        threading.Thread(target=lambda c=c: time.sleep(3600), daemon=True).start()
def tls(poort):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); ctx.load_cert_chain("cert.pem", "sleutel.pem")
    s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", poort)); s.listen(8)
    while True:
        c, _ = s.accept()
        try:
            t = ctx.wrap_socket(c, server_side=True)
            t.recv(4096); t.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + open("kort.mp3", "rb").read()); t.close()
        except Exception:
            c.close()
threading.Thread(target=stil, args=(int(sys.argv[1]),), daemon=True).start()
tls(int(sys.argv[2]))
)";
    ASSERT_EQ(QProcess::execute("openssl",
                                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                 "/CN=127.0.0.1", "-keyout", QString::fromStdString((map / "sleutel.pem").string()),
                                 "-out", QString::fromStdString((map / "cert.pem").string())}),
              0);
    const int http = vrije_poort(), stil = vrije_poort(), tls = vrije_poort(), dicht = vrije_poort();
    Proces web("python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(http)}, map);
    Proces servers("python3", {"servers.py", QString::number(stil), QString::number(tls)}, map);
    ASSERT_TRUE(wacht_tot([&] { return luistert(http) && luistert(stil) && luistert(tls); }, 10));

    const std::string hier = "http://127.0.0.1:";
    const struct {
        std::string adres;
        const char* reden;
    } gevallen[] = {
        {hier + std::to_string(dicht) + "/stroom", "verbinding geweigerd"},
        {hier + std::to_string(http) + "/bestaat-niet.mp3", "niet gevonden op de server (HTTP 404)"},
        {hier + std::to_string(http) + "/pagina.html", "geen geluid in een bekend formaat"},
        {"https://127.0.0.1:" + std::to_string(tls) + "/stroom", "certificaat van de server is niet te vertrouwen"},
        {hier + std::to_string(stil) + "/stroom", "geen antwoord binnen de wachttijd"},
        {"http://naam.ongeldig/stroom", "de naam van de server is niet te vinden"},
    };
    for (const auto& g : gevallen) {
        Luisteraar l(2.0);
        l.keten.open(g.adres);
        ASSERT_TRUE(wacht_tot(
            [&] {
                return std::any_of(l.uitkomsten.begin(), l.uitkomsten.end(),
                                   [](const Openuitkomst& u) { return u.soort == Openuitkomst::Soort::stroom_weg; });
            },
            30))
            << g.adres;
        const Openuitkomst& weg = *std::find_if(l.uitkomsten.begin(), l.uitkomsten.end(), [](const Openuitkomst& u) {
            return u.soort == Openuitkomst::Soort::stroom_weg;
        });
        EXPECT_NE(weg.oorzaak.find(g.reden), std::string::npos) << g.adres << ": " << weg.oorzaak;
        EXPECT_EQ(weg.opnieuw_over_s, 1.0) << g.adres;
        // Closing never waits on a server that does not answer.
        const double voor = monotone_tijd();
        l.keten.sluit();
        EXPECT_LT(monotone_tijd() - voor, 3.0) << g.adres;
    }
}

TEST(Stroomregels, Adressen)
{
    for (const char* ja : {"http://radio.example/live.mp3", "https://a/b.m3u8", "rtsp://cam/1", "rtp://239.0.0.1:5004",
                           "udp://:1234", "srt://127.0.0.1:9000"})
        EXPECT_TRUE(is_stroomadres(ja)) << ja;
    for (const char* nee : {"alsa:pipewire", "http://", "file:///etc/passwd", "ftp://a/b", "HTTP:x", "1"})
        EXPECT_FALSE(is_stroomadres(nee)) << nee;
}

TEST(Stroomregels, WachttijdGroeitTotTienSeconden)
{
    const double verwacht[] = {1, 2, 4, 8, 10, 10, 10, 10};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(wachttijd_voor(i + 1), verwacht[i]) << i + 1;
}

TEST(Stroomregels, IcyTitel)
{
    const struct {
        std::string pakket;
        std::optional<std::string> titel;
    } gevallen[] = {
        {"StreamTitle='Artiest - Titel';StreamUrl='';", "Artiest - Titel"},
        {"StreamTitle='Rock 'n' roll';", "Rock 'n' roll"},
        {std::string("StreamTitle='';\0\0\0", 18), ""},
        {"StreamTitle='Caf\xe9';", "Caf\xc3\xa9"},     // Latin-1 from an old source
        {"StreamTitle='Caf\xc3\xa9';", "Caf\xc3\xa9"}, // UTF-8 as it is
        {"StreamUrl='http://x';", std::nullopt},
        {"StreamTitle='afgebroken", "afgebroken"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(icy_titel(g.pakket), g.titel) << g.pakket;
}

TEST(Stroomregels, Bytesnelheid)
{
    Bytesnelheid b(5.0);
    b.meet(100.0, 1000);
    EXPECT_EQ(b.per_seconde(), 0.0);
    b.meet(102.0, 33000);
    EXPECT_DOUBLE_EQ(b.per_seconde(), 16000.0);
    b.meet(106.0, 97000);
    EXPECT_DOUBLE_EQ(b.per_seconde(), 16000.0);
    // A new connection counts from nought again.
    b.meet(107.0, 100);
    b.meet(108.0, 8100);
    EXPECT_DOUBLE_EQ(b.per_seconde(), 8000.0);
}
