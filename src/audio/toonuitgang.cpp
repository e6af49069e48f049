#include "audio/toonuitgang.h"

#include <cmath>
#include <numbers>

#include "audio/audiodraad.h"
#include "audio/fouttekst.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/klok.h"
#include "audio/opruimen.h"
#include "metering/decibel.h"
#include "metering/getal.h"

namespace {

constexpr double START_MAX = 2.0; // s the window waits for the output to open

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

namespace {

// On the audio thread: opens and starts the tone's stream; the status text of
// a failure, nothing when it plays. No stream of the tone exists now: a stop
// queued before this task has closed the last one.
std::optional<std::string> open_toon(Toonstaat& s)
{
    s.sr.store(48000);
    s.fase.store(0);
    s.laatste.store(monotone_tijd());

    const Stilte stil;
    if (Pa_GetDefaultOutputDevice() == paNoDevice)
        return std::string("uitgang mislukt: geen standaarduitgang gevonden");
    PaStream* stream = nullptr;
    const Hostfout voor = laatste_hostfout();
    if (PaError e = Pa_OpenDefaultStream(&stream, 0, 2, paFloat32, s.sr.load(), 512, &toon_naar_buiten, &s);
        e != paNoError) {
        return "uitgang mislukt: " + pa_fouttekst(e, voor);
    }
    if (PaError e = Pa_StartStream(stream); e != paNoError) {
        std::string fout = "uitgang mislukt: " + pa_fouttekst(e, voor);
        Pa_CloseStream(stream);
        return fout;
    }
    s.stream.store(stream);
    return std::nullopt;
}

} // namespace

std::optional<std::string> Toonuitgang::start(double db)
{
    if (!audio) return std::string("geen ") + GELUIDSBIBLIOTHEEK + ", toon kan niet naar buiten";
    stop();
    staat->toon_db.store(db);
    gestart = true;
    auto fout = std::make_shared<std::optional<std::string>>();
    if (!audiodraad::doe_en_wacht([s = staat, fout] { *fout = open_toon(*s); }, START_MAX)) {
        // The open still comes, and the stop queued after it closes what it opened.
        stop();
        return std::string("uitgang mislukt: ") + GELUIDSBIBLIOTHEEK + " antwoordt niet";
    }
    if (*fout) gestart = false;
    return *fout;
}

bool Toonuitgang::weg() const { return gestart && monotone_tijd() - staat->laatste.load() >= STIL_NA; }

void Toonuitgang::stop()
{
    if (!gestart) return;
    gestart = false;
    // A live tone stream stops within a block of 512 frames; half a second is
    // ample, and keeps unticking the tone on a dead server short.
    audiodraad::doe_en_wacht(
        [s = staat] {
            if (PaStream* stream = s->stream.exchange(nullptr)) ruim_op(stream, s, true, -1);
        },
        SLUITEN_MAX / 2);
}
