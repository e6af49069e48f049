// The capture side: the input list, opening the capture stream on a worker
// thread, the watchdog and the input callback.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <thread>

#include "audio/audiolaag.h"
#include "audio/keuze.h"
#include "audio/klok.h"
#include "audio/opruimen.h"
#include "audio/terugluisteren.h"
#include "meter.h"

#if defined(_WIN32) && __has_include(<pa_win_wasapi.h>)
#include <pa_win_wasapi.h>
#define KORVEL_WASAPI 1
#endif

namespace {

constexpr unsigned long BLOK = 256;
constexpr double STIL_NA = 1.5;     // s without blocks before the watchdog acts
constexpr double HERVAT_MIN = 2.5;  // s between two restarts of the watchdog
constexpr double SLUITEN_MAX = 1.0; // s the shut-down waits for the stream to stop

// PortAudio keeps one JACK client for the whole run. When the server drops
// a running stream, that client is dead: stop, abort, close and terminate never
// return for the stream, and an open through the dead client fails or, once a
// new server runs, crashes inside libjack. So after that the JACK host API is
// not used again in this run.
std::atomic<bool> jack_verloren{false};
std::atomic<bool> open_op_jack{false}; // the capture stream last opened is a JACK stream

bool is_jack(const PaDeviceInfo* info)
{
    const PaHostApiInfo* h = Pa_GetHostApiInfo(info->hostApi);
    return h && h->type == paJACK;
}

} // namespace

void Meter::vul_apparaten(std::optional<int> voorkeur)
{
    const QSignalBlocker stil(keuze);
    apparaten.clear();
    keuze->clear();
    if (!heeft_audio) {
        keuze->addItem(QStringLiteral("geen audio, proefbeeld"));
        keuze->setCurrentIndex(0);
        status->setText(QStringLiteral("proefbeeld, geen audio"));
        return;
    }

    const PaDeviceIndex aantal = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d || d->maxInputChannels <= 0) continue;
        const PaHostApiInfo* h = Pa_GetHostApiInfo(d->hostApi);
        apparaten.emplace_back(i, ingang_tekst(i, d->name, h ? h->name : ""));
    }
    if (apparaten.empty()) {
        keuze->addItem(QStringLiteral("geen ingang gevonden"));
        keuze->setCurrentIndex(0);
        gedeeld->demo.store(true);
        status->setText(QStringLiteral("geen ingang gevonden, proefbeeld"));
        return;
    }

    if (gedeeld->loopback && !gedeeld->terugluisteren) gedeeld->terugluisteren = std::make_shared<Terugluisteren>();
    for (const auto& [index, tekst] : apparaten)
        keuze->addItem(QString::fromStdString(tekst));
    const auto ingang = bewaard.is_object() ? bewaard.find("ingang") : bewaard.end();
    const std::string opgeslagen = ingang != bewaard.end() && ingang->is_string() ? ingang->get<std::string>() : "";
    keuze->setCurrentIndex(static_cast<int>(kies_ingang(apparaten, voorkeur, opgeslagen)));
    start_stream();
}

void Meter::start_stream()
{
    if (!heeft_audio || apparaten.empty() || bezig) return;
    bezig = true;
    status->setText(QStringLiteral("bron openen"));
    const int k = keuze->currentIndex();
    const int index = apparaten[k >= 0 && k < static_cast<int>(apparaten.size()) ? k : 0].first;
    std::thread(&Meter::_open_stream, gedeeld, index).detach();
}

void Meter::_open_stream(const std::shared_ptr<Gedeeld>& g, int index)
{
    // Waits for the old stream as long as its server lives: PortAudio's abort
    // returns once a frozen server resumes or dies. A stream whose server is
    // already gone is abandoned at once.
    if (PaStream* oud = g->stream.exchange(nullptr)) {
        if (ruim_op(oud, g, false, -1) == Einde::verlaten && open_op_jack.load()) jack_verloren.store(true);
    }

    QString uitkomst;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (!info) {
        uitkomst = QStringLiteral("ingang mislukt: ") + QString::fromStdString(pa_fouttekst(paInvalidDevice));
    } else if (is_jack(info) && jack_verloren.load()) {
        uitkomst = QStringLiteral("ingang mislukt: de JACK-server viel weg; deze ingang werkt weer na een herstart "
                                  "van het programma");
    } else {
        const int kanalen = kanalen_voor(info->maxInputChannels);
        PaStreamParameters p{};
        p.device = index;
        p.channelCount = kanalen;
        p.sampleFormat = paFloat32;
        p.suggestedLatency = info->defaultLowInputLatency;
#ifdef KORVEL_WASAPI
        PaWasapiStreamInfo wasapi{};
        if (g->loopback && Pa_GetHostApiInfo(info->hostApi)->type == paWASAPI) {
            wasapi.size = sizeof wasapi;
            wasapi.hostApiType = paWASAPI;
            wasapi.version = 1;
            wasapi.flags = paWinWasapiLoopback;
            p.hostApiSpecificStreamInfo = &wasapi;
        }
#endif
        const int sr = rate_voor(info->defaultSampleRate);
        g->kolommen.store(kanalen);
        g->sr_in.store(static_cast<double>(sr));

        PaStream* s = nullptr;
        PaError e = Pa_OpenStream(&s, &p, nullptr, sr, BLOK, paNoFlag, &Meter::audio, g.get());
        if (e == paNoError) {
            e = Pa_StartStream(s);
            if (e != paNoError) Pa_CloseStream(s);
        }
        if (e == paNoError) {
            open_op_jack.store(is_jack(info));
            g->stream.store(s);
            g->laatste_audio.store(monotone_tijd());
            uitkomst = QStringLiteral("actief, %1 kanaal(en), %2 Hz").arg(kanalen).arg(sr);
            if (g->terugluisteren)
                uitkomst += QString::fromStdString(terugluister_tekst(g->terugluisteren->meet_uitgang(index)));
        } else {
            uitkomst = QStringLiteral("ingang mislukt: ") + QString::fromStdString(pa_fouttekst(e));
        }
    }
    g->demo.store(false);

    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [g, uitkomst] {
                if (g->venster) {
                    g->venster->_klaar(uitkomst);
                } else if (PaStream* s = g->stream.exchange(nullptr)) {
                    // The window closed while this open ran: nobody will stop it.
                    ruim_op(s, g, true, SLUITEN_MAX);
                }
            },
            Qt::QueuedConnection);
    }
}

void Meter::_klaar(const QString& uitkomst)
{
    status->setText(uitkomst);
    bezig = false;
}

int Meter::audio(const void* invoer, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* gebruiker)
{
    auto* g = static_cast<Gedeeld*>(gebruiker);
    g->laatste_audio.store(monotone_tijd());
    if (g->toon_actief.load() || frames == 0 || !invoer) return paContinue;
    analyseer_blok(g->meting, static_cast<const float*>(invoer), frames, g->kolommen.load(), g->sr_in.load(), g->modus);
    return paContinue;
}

void Meter::bewaak_bron()
{
    if (!heeft_audio || !gedeeld->stream.load() || bezig || gedeeld->toon_actief.load()) return;
    const double nu = monotone_tijd();
    if (nu - gedeeld->laatste_audio.load() < STIL_NA || nu - hervat_klok < HERVAT_MIN) return;
    hervat_klok = nu;
    start_stream();
    // start_stream set bezig: the open is under way, and its outcome replaces this text.
    if (bezig) status->setText(QStringLiteral("bron viel weg, opnieuw openen"));
}

void Meter::sluit_invoer()
{
    if (PaStream* s = gedeeld->stream.exchange(nullptr)) ruim_op(s, gedeeld, true, SLUITEN_MAX);
}
