#include "audio/toonuitgang.h"

#include <cmath>
#include <numbers>

#include "audio/geluidsbibliotheek.h"
#include "audio/klok.h"
#include "audio/opruimen.h"
#include "metering/decibel.h"
#include "metering/getal.h"

namespace {

constexpr double STIL_NA = 1.5; // s without a block before a tone counts as gone

int toon_naar_buiten(const void*, void* uitvoer, unsigned long frames, const PaStreamCallbackTimeInfo*,
                     PaStreamCallbackFlags, void* gebruiker)
{
    auto* s = static_cast<Toonstaat*>(gebruiker);
    s->laatste.store(monotone_tijd(), std::memory_order_relaxed);
    const long fase = s->fase.load(std::memory_order_relaxed);
    const int sr = s->sr.load(std::memory_order_relaxed);
    const double amp = db2lin(s->toon_db.load(std::memory_order_relaxed));
    s->fase.store(vul_toon(static_cast<float*>(uitvoer), frames, fase, sr, amp), std::memory_order_relaxed);
    return paContinue;
}

} // namespace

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

std::optional<std::string> Toonuitgang::start(double db)
{
    if (!audio) return std::string("geen ") + GELUIDSBIBLIOTHEEK + ", toon kan niet naar buiten";
    stop();
    // No stream exists now, so the output callback cannot be writing these.
    staat->toon_db.store(db);
    staat->sr.store(48000);
    staat->fase.store(0);
    staat->laatste.store(monotone_tijd());

    const Stilte stil;
    if (Pa_GetDefaultOutputDevice() == paNoDevice)
        return std::string("uitgang mislukt: geen standaarduitgang gevonden");
    PaStream* s = nullptr;
    if (PaError e = Pa_OpenDefaultStream(&s, 0, 2, paFloat32, staat->sr.load(), 512, &toon_naar_buiten, staat.get());
        e != paNoError) {
        return "uitgang mislukt: " + pa_fouttekst(e);
    }
    if (PaError e = Pa_StartStream(s); e != paNoError) {
        Pa_CloseStream(s);
        return "uitgang mislukt: " + pa_fouttekst(e);
    }
    stream = s;
    const PaHostApiInfo* h = Pa_GetHostApiInfo(Pa_GetDeviceInfo(Pa_GetDefaultOutputDevice())->hostApi);
    op_jack = h && h->type == paJACK;
    return std::nullopt;
}

bool Toonuitgang::weg() const
{
    if (!stream) return false;
    return Pa_IsStreamActive(stream) != 1 || monotone_tijd() - staat->laatste.load() >= STIL_NA;
}

void Toonuitgang::stop()
{
    if (!stream) return;
    // A live tone stream stops within a block of 512 frames; half a second is
    // ample, and keeps unticking the tone on a dead server short.
    ruim_op(stream, op_jack, staat, true, SLUITEN_MAX / 2);
    stream = nullptr;
}
