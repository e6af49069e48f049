// The same figures live and from the file: one synthesised programme (20 s,
// stereo, 48 kHz) played through a private PipeWire into the meter without a
// window (--headless --loudness --log, input the monitor of a null sink of
// the test's own through ALSA's `pulse` device), and measured by --analyse
// --json; integrated loudness, loudness range and the highest short-term
// loudness agree within 0.1 LU.
//
// What is comparable: the live run also measures the digital silence before
// and after the programme, and its 100 ms grid falls elsewhere in it. The
// programme therefore opens and closes with a second of noise 35 dB below its
// body, so that the gating blocks that straddle its edges fall under the
// relative gate in both runs (silence and the quiet edges alone fall under
// the absolute gate). The range's percentiles land on the plateaus of its two
// levels, 10 dB apart and 6 s each: the live run's few extra short-term
// blocks over an edge lie below the lower plateau but are fewer than the
// blocks below its 10th percentile, and the short-term blocks fall on
// another grid, which on a plateau moves a reading by a hundredth. The log
// gives the live run's readings with one decimal, so each may be off by its
// half step of rounding on top of the 0.1 LU. The live run's highest
// short-term loudness is the highest of the log's once-a-second readings.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

#include "audio/geluidsbibliotheek.h"
#include "steun/pipewire_geluid.h"
#include "steun/wacht.h"

namespace {

constexpr int SR = 48000;
constexpr double AFRONDING = 0.05; // the log's half step

// Noise per channel, low-passed four times at about 5 kHz (so that a
// resampler on the way passes all of it), at a level per stretch: dB of full
// scale RMS before the filter.
std::vector<float> programma()
{
    struct Stretch {
        double seconden;
        double db;
    };
    const std::vector<Stretch> stukken = {{1, -55}, {6, -20}, {6, -30}, {6, -20}, {1, -55}};
    std::mt19937 toeval(1770);
    std::normal_distribution<double> ruis(0.0, 1.0);
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * 5000.0 / SR);
    double staat[2][4] = {};
    std::vector<float> uit;
    for (const Stretch& s : stukken) {
        const double amp = std::pow(10.0, s.db / 20.0) * 2.0; // the filter takes about 6 dB of white noise
        for (int n = 0; n < static_cast<int>(s.seconden * SR); ++n)
            for (auto& st : staat) {
                double x = ruis(toeval) * amp;
                for (double& y : st)
                    x = y += a * (x - y);
                uit.push_back(static_cast<float>(x));
            }
    }
    return uit;
}

// A stereo 48 kHz WAV of 32-bit float samples.
void schrijf_wav(const QString& pad, const std::vector<float>& monsters)
{
    std::ofstream f(pad.toStdString(), std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto data = static_cast<std::uint32_t>(monsters.size() * sizeof(float));
    f.write("RIFF", 4);
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(3); // IEEE float
    u16(2);
    u32(SR);
    u32(SR * 2 * 4);
    u16(2 * 4);
    u16(32);
    f.write("data", 4);
    u32(data);
    f.write(reinterpret_cast<const char*>(monsters.data()), data);
}

// A copy of the program in a folder of its own (its settings file goes there),
// run without any display.
void start_programma(QProcess& p, const QTemporaryDir& map, const QStringList& args)
{
    const QString kopie = QDir(map.path()).filePath("korvel-meter");
    if (!QFile::exists(kopie)) QFile::copy(KORVEL_PROGRAMMA, kopie);
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    for (const char* naam : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        omgeving.remove(naam);
    p.setProcessEnvironment(omgeving);
    p.start(kopie, args);
}

// The log's lines after its header, each split into its fields.
std::vector<QStringList> logregels(const QString& pad)
{
    QFile f(pad);
    std::vector<QStringList> regels;
    if (!f.open(QIODevice::ReadOnly)) return regels;
    const QStringList alle = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < alle.size(); ++i)
        regels.push_back(alle[i].split(','));
    return regels;
}

enum Kolom { S_LUFS = 5, I_LUFS = 6, LRA_LU = 7 }; // the log's columns

TEST(LiveEnBestandPipewire, DezelfdeLuidheid)
{
    QTemporaryDir map;
    const QString wav = QDir(map.path()).filePath("programma.wav");
    schrijf_wav(wav, programma());

    // The file's own figures.
    QProcess analyse;
    start_programma(analyse, map, {"--analyse", wav, "--json"});
    ASSERT_TRUE(analyse.waitForFinished(60000));
    const QJsonObject bestand =
        QJsonDocument::fromJson(analyse.readAllStandardOutput()).object()["bestanden"].toArray()[0].toObject();
    ASSERT_TRUE(bestand["i_lufs"].isDouble()) << analyse.readAllStandardError().toStdString();

    // A null sink of the test's own as the default output, its monitor as the
    // default input.
    const std::string module = pactl({"load-module", "module-null-sink", "sink_name=korvel-programma"});
    zet_standaard("sink", "korvel-programma");
    zet_standaard("source", "korvel-programma.monitor");
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);

    QProcess meter;
    const QString log = QDir(map.path()).filePath("log.csv");
    start_programma(meter, map, {"--headless", "--device", QString::number(*pulse), "--loudness", "--log", log});
    QString uit;
    ASSERT_TRUE(wacht_tot(
        [&] {
            uit += QString::fromUtf8(meter.readAllStandardOutput());
            return uit.contains("actief, 2 kanaal(en)");
        },
        15))
        << uit.toStdString();
    // A second of silence first, so the programme starts inside the run.
    ASSERT_TRUE(wacht_tot([&] { return logregels(log).size() >= 2; }, 10));

    QProcess speler;
    speler.start("paplay", {wav});
    ASSERT_TRUE(speler.waitForFinished(60000));
    EXPECT_EQ(speler.exitCode(), 0) << speler.readAllStandardError().toStdString();
    // Three more whole seconds of the log: the programme's last blocks are
    // measured, whatever latency lies between the player and the meter.
    const std::size_t na_spelen = logregels(log).size();
    ASSERT_TRUE(wacht_tot([&] { return logregels(log).size() >= na_spelen + 3; }, 15));
    meter.terminate();
    ASSERT_TRUE(meter.waitForFinished(10000));
    QProcess::execute("pactl", {"unload-module", QString::fromStdString(module)});

    const std::vector<QStringList> regels = logregels(log);
    ASSERT_FALSE(regels.empty());
    const QStringList& laatste = regels.back();
    ASSERT_GT(laatste.size(), LRA_LU);
    double hoogste_s = -HUGE_VAL;
    for (const QStringList& r : regels)
        if (r.size() > S_LUFS && !r[S_LUFS].isEmpty()) hoogste_s = std::max(hoogste_s, r[S_LUFS].toDouble());

    EXPECT_NEAR(laatste[I_LUFS].toDouble(), bestand["i_lufs"].toDouble(), 0.1 + AFRONDING)
        << laatste.join(',').toStdString();
    EXPECT_NEAR(laatste[LRA_LU].toDouble(), bestand["lra_lu"].toDouble(), 0.1 + AFRONDING)
        << laatste.join(',').toStdString();
    EXPECT_NEAR(hoogste_s, bestand["max_s_lufs"].toDouble(), 0.1 + AFRONDING);
    // The programme has a range to measure: two levels 10 dB apart.
    EXPECT_GT(bestand["lra_lu"].toDouble(), 8.0);
}

} // namespace
