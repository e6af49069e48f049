// The loudness of every channel on a headless PipeWire: the EBU's 5.0 set
// of sines (Tech 3341: left and right -28 dBFS, centre -24, the surrounds
// -30) plays into a 5.1 sink, and the meter measures the sink's monitor
// through PortAudio's PulseAudio host API with --loudness: -23.0 LUFS, over
// five of its six channels. A silent LFE, as in the set; the level bars show
// left and right.
#include <QProcess>
#include <gtest/gtest.h>

#include "app/luidheidsrun.h"
#include "app/meetkern.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

const QString KAART = "front-left,front-right,front-center,lfe,rear-left,rear-right";

// The set, endless, from sox into the 5.1 sink in its own channel order.
class VijfNul {
public:
    VijfNul()
    {
        module =
            pactl({"load-module", "module-null-sink", "sink_name=korvel-51", "channels=6", "channel_map=" + KAART});
        sox.setStandardOutputProcess(&pacat);
        sox.start("sox", {"-n",          "-t",          "raw",  "-e",          "floating-point", "-b",
                          "32",          "-c",          "6",    "-r",          "48000",          "-",
                          "synth",       "3600",        "sine", "1000",        "remix",          "1v0.0398107",
                          "1v0.0398107", "1v0.0630957", "0",    "1v0.0316228", "1v0.0316228"});
        pacat.start("pacat", {"--playback", "--device=korvel-51", "--format=float32le", "--rate=48000", "--channels=6",
                              "--channel-map=" + KAART, "--latency-msec=20"});
        if (!sox.waitForStarted() || !pacat.waitForStarted()) throw std::runtime_error("sox of pacat start niet");
    }
    ~VijfNul()
    {
        for (QProcess* p : {&pacat, &sox}) {
            p->kill();
            p->waitForFinished(2000);
        }
        QProcess::execute("pactl", {"unload-module", QString::fromStdString(module)});
    }

private:
    std::string module;
    QProcess sox;
    QProcess pacat;
};

// Ten seconds of the set measured with --loudness through device `apparaat`:
// five of six channels counted, -23.0 LUFS integrated, and left and right on
// the bars at the set's -28 dBFS.
void meet_de_set(int apparaat)
{
    Startkeuzes k = echte_keuzes(apparaat);
    k.luidheid = true;
    auto m = std::make_unique<Meter>(Schalen(), std::move(k));
    const auto status = [&] { return tekst_van(m.get(), "status").toStdString(); };
    ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig() && m->opname().stream(); }, 10)) << status();
    EXPECT_EQ(status(), "actief, 6 kanaal(en), 48000 Hz, luidheid over 5 kanaal(en)");
    draai(10.0);
    const Luidheidwaarden w = m->kern().luidheid()->meting()->lees();
    ASSERT_TRUE(w.geintegreerd);
    EXPECT_NEAR(*w.geintegreerd, -23.0, 0.1);
    EXPECT_EQ(tekst_van(m.get(), "luid_i"), "-23.0");
    EXPECT_EQ(tekst_van(m.get(), "piek_l"), "-28.0");
    EXPECT_EQ(tekst_van(m.get(), "piek_r"), "-28.0");
    m->close();
    m->opname().sluit();
}

TEST(VijfKanalenPipewire, EbuVijfNulLeestMin23)
{
    VijfNul set;
    ASSERT_TRUE(start_geluidsbibliotheek());
    std::optional<int> monitor;
    ASSERT_TRUE(wacht_tot([&] { return (monitor = apparaat("korvel-51.monitor", "PulseAudio")).has_value(); }, 5));
    EXPECT_EQ(Pa_GetDeviceInfo(*monitor)->maxInputChannels, 6);
    meet_de_set(*monitor);
}

// The same set through the desktop's default input, ALSA's door to the
// server: the door opens with the source's six channels, in ALSA's order,
// rather than a downmix to two.
TEST(VijfKanalenPipewire, DeStandaardingangMeetAlleKanalen)
{
    VijfNul set;
    zet_standaard("source", "korvel-51.monitor");
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pipewire = apparaat("pipewire", "ALSA");
    ASSERT_TRUE(pipewire);
    meet_de_set(*pipewire);
}

} // namespace
