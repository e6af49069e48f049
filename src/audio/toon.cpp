#include "audio/toon.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "audio/audiolaag.h"
#include "meter.h"
#include "metering/getal.h"
#include "ui/statusregel.h"

std::string toon_tekst(double db)
{
    if (db == 0.0) return "0 dB";
    return kort_getal(db) + " dB";
}

long vul_toon(float* blok, unsigned long frames, long fase, int sr, double amp)
{
    // The time of each frame comes from the counter alone, so no rounding
    // error builds up from block to block and the wrap at a whole second is
    // seamless (1000 Hz fits a second exactly).
    const double stap = 2.0 * std::numbers::pi * TOON_HZ / sr;
    for (unsigned long n = 0; n < frames; ++n) {
        const auto s = static_cast<float>(amp * std::sin(stap * static_cast<double>(fase + static_cast<long>(n))));
        blok[2 * n] = s;
        blok[2 * n + 1] = s;
    }
    return static_cast<long>((static_cast<unsigned long>(fase) + frames) % static_cast<unsigned long>(sr));
}

void Meter::benoem_toon()
{
    const QString niveau = QString::fromStdString(toon_tekst(TOON_DB.load()));
    v_toon->setText(niveau + " op de meter");
    v_toon_uit->setText(niveau + " naar uitgang");
}

void Meter::wissel_toon()
{
    gedeeld->toon_actief.store(toon() != 0);
    reset_piek();
}

void Meter::wissel_uitgang()
{
    // Unticks the check button without running this handler again.
    const auto zet_uit = [this] {
        const QSignalBlocker blokker(v_toon_uit);
        v_toon_uit->setChecked(false);
    };

    if (!heeft_audio) {
        zet_uit();
        status->zet_tekst(QString("geen %1, toon kan niet naar buiten").arg(AUDIOLAAG));
        return;
    }
    sluit_uitgang();
    if (toon_uit_aan() == 0) return;

    // No stream exists now, so the output callback cannot be writing these.
    gedeeld->sr_uit.store(48000);
    gedeeld->fase.store(0);

    QString fout;
    const Stilte stil;
    if (Pa_GetDefaultOutputDevice() == paNoDevice) {
        fout = "geen standaarduitgang gevonden";
    } else if (PaError e = Pa_OpenDefaultStream(&uitgang, 0, 2, paFloat32, gedeeld->sr_uit.load(), 512,
                                                &Meter::toon_naar_buiten, gedeeld.get());
               e != paNoError) {
        uitgang = nullptr;
        fout = QString::fromStdString(pa_fouttekst(e));
    } else if (PaError s = Pa_StartStream(uitgang); s != paNoError) {
        // The unstarted stream stays in uitgang; the next change of the check
        // button or the shut-down closes it.
        fout = QString::fromStdString(pa_fouttekst(s));
    }
    if (!fout.isEmpty()) {
        zet_uit();
        status->zet_tekst("uitgang mislukt: " + fout);
    }
}

int Meter::toon_naar_buiten(const void*, void* uitvoer, unsigned long frames, const PaStreamCallbackTimeInfo*,
                            PaStreamCallbackFlags, void* gebruiker)
{
    auto* g = static_cast<Gedeeld*>(gebruiker);
    const long fase = g->fase.load(std::memory_order_relaxed);
    const int sr = g->sr_uit.load(std::memory_order_relaxed);
    const double amp = db2lin(TOON_DB.load(std::memory_order_relaxed));
    g->fase.store(vul_toon(static_cast<float*>(uitvoer), frames, fase, sr, amp), std::memory_order_relaxed);
    return paContinue;
}

void Meter::sluit_uitgang()
{
    if (!uitgang) return;
    // A stream whose start failed reports that it is stopped; it is closed all the same.
    Pa_StopStream(uitgang);
    Pa_CloseStream(uitgang);
    uitgang = nullptr;
}
