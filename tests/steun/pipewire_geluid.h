// For tests against the private PipeWire of steun/pipewire.sh: two null sinks of
// the test's own, "korvel-uit" as the default output and the monitor of
// "korvel-in" (silent) as the default input, and a sine played into the default
// output for as long as this lives.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QThread>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string pactl(const QStringList& args)
{
    QProcess p;
    p.start("pactl", args);
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        throw std::runtime_error("pactl " + args.join(' ').toStdString() + " mislukt");
    return p.readAllStandardOutput().trimmed().toStdString();
}

// Makes `naam` the server's default sink or source (soort), once it is there:
// a null sink's monitor source shows a moment after the module has loaded,
// and until then choosing it fails ("Failure: Not supported").
inline void zet_standaard(const char* soort, const QString& naam)
{
    const QString meervoud = QString(soort) + "s";
    for (int poging = 0; poging < 100; ++poging) {
        bool er = false;
        for (const QString& regel : QString::fromStdString(pactl({"list", "short", meervoud})).split('\n'))
            er = er || regel.section('\t', 1, 1) == naam;
        if (er) {
            QProcess::execute("pactl", {QString("set-default-") + soort, naam});
            if (QString::fromStdString(pactl({QString("get-default-") + soort})) == naam) return;
        }
        QThread::msleep(50);
    }
    throw std::runtime_error("pactl set-default-" + std::string(soort) + " " + naam.toStdString() + " neemt niet");
}

// An endless 1 kHz sine played into one sink, for as long as this lives.
class Sinus {
public:
    explicit Sinus(const QString& sink, double amplitude = 0.2)
    {
        sox.setStandardOutputProcess(&pacat);
        sox.start("sox", {"-n", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "2", "-r", "48000", "-", "synth",
                          "3600", "sine", "1000", "vol", QString::number(amplitude)});
        pacat.start("pacat", {"--playback", "--device=" + sink, "--format=float32le", "--rate=48000", "--channels=2",
                              "--latency-msec=20"});
        if (!sox.waitForStarted() || !pacat.waitForStarted()) throw std::runtime_error("sox of pacat start niet");
    }
    ~Sinus()
    {
        for (QProcess* p : {&pacat, &sox}) {
            p->kill();
            p->waitForFinished();
        }
    }
    Sinus(const Sinus&) = delete;
    Sinus& operator=(const Sinus&) = delete;

private:
    QProcess sox, pacat;
};

class PipewireGeluid {
public:
    explicit PipewireGeluid(double amplitude)
    {
        for (const char* naam : {"korvel-uit", "korvel-in"})
            modules.push_back(pactl({"load-module", "module-null-sink", QString("sink_name=") + naam}));
        zet_standaard("sink", "korvel-uit");
        zet_standaard("source", "korvel-in.monitor");
        // An endless sine straight from sox into the default output; float
        // samples, so a 1 kHz sine at 48000 Hz lands exactly on its peaks.
        sox.setStandardOutputProcess(&pacat);
        sox.start("sox", {"-n", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "2", "-r", "48000", "-", "synth",
                          "3600", "sine", "1000", "vol", QString::number(amplitude)});
        pacat.start("pacat", {"--playback", "--format=float32le", "--rate=48000", "--channels=2", "--latency-msec=20"});
        if (!sox.waitForStarted() || !pacat.waitForStarted()) throw std::runtime_error("sox of pacat start niet");
    }
    ~PipewireGeluid()
    {
        for (QProcess* p : {&pacat, &sox}) {
            p->kill();
            p->waitForFinished();
        }
        for (const auto& m : modules)
            QProcess::execute("pactl", {"unload-module", QString::fromStdString(m)});
    }
    PipewireGeluid(const PipewireGeluid&) = delete;
    PipewireGeluid& operator=(const PipewireGeluid&) = delete;

private:
    std::vector<std::string> modules;
    QProcess sox, pacat;
};
