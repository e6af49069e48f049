#include "audio/opnameketen.h"

#include <string_view>

#include "audio/audiodraad.h"
#include "audio/fouttekst.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/klok.h"
#include "audio/opruimen.h"
#include "audio/platform.h"
#include "audio/stille_uitgang.h"
#include "audio/terug.h"
#include "audio/terugluisteren.h"

namespace {

constexpr unsigned long BLOK = 256;

// PortAudio's JACK host API reads the server's ports at Pa_Initialize, and its
// client (there while a stream of its own is open) is dead once the server
// goes away. So once a stream through the JACK server has lost it, the JACK
// host API is not used again until the input list is read anew (Pa_Terminate
// and Pa_Initialize, which the device watch asks for when the server comes
// back), on whichever device the loss was seen.
std::atomic<bool> jack_verloren{false};
// Through which way the capture stream last opened reaches the JACK server.
enum class Jackweg { geen, jack, alsa_jack };
std::atomic<Jackweg> open_via{Jackweg::geen};

bool is_jack(const PaDeviceInfo* info)
{
    const PaHostApiInfo* h = Pa_GetHostApiInfo(info->hostApi);
    return h && h->type == paJACK;
}

// Whether ALSA lists a door to a sound server ("pulse" or "pipewire"): then
// its "default" device leads to that server too, as the server's ALSA
// package configures it.
bool alsa_kent_server()
{
    const PaDeviceIndex aantal = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        const PaHostApiInfo* h = d ? Pa_GetHostApiInfo(d->hostApi) : nullptr;
        if (!h || h->type != paALSA) continue;
        const std::string_view naam(d->name);
        if (naam == "pulse" || naam == "pipewire") return true;
    }
    return false;
}

// Whether the device is a door to a sound server, and to which.
Deur deur_van(const PaDeviceInfo* info)
{
    const PaHostApiInfo* h = Pa_GetHostApiInfo(info->hostApi);
    if (!h) return Deur::geen;
    if (h->type == paPulseAudio) return Deur::pulseaudio;
    if (h->type != paALSA) return Deur::geen;
    const std::string_view naam(info->name);
    if (naam == "jack") return Deur::alsa_jack;
    if (naam == "default") return alsa_kent_server() ? Deur::alsa_pulse : Deur::geen;
    return naam == "pulse" || naam == "pipewire" ? Deur::alsa_pulse : Deur::geen;
}

// The JACK host API, or ALSA's "jack" device (the JACK plugin of alsa-plugins).
Jackweg jackweg(const PaDeviceInfo* info)
{
    if (is_jack(info)) return Jackweg::jack;
    const PaHostApiInfo* h = Pa_GetHostApiInfo(info->hostApi);
    return h && h->type == paALSA && std::string_view(info->name) == "jack" ? Jackweg::alsa_jack : Jackweg::geen;
}

// The input callback: stamps the block's arrival and analyses it. Never
// blocks: no lock, no allocation, no I/O.
int audio(const void* invoer, void*, unsigned long frames, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
          void* gebruiker)
{
    auto* s = static_cast<Opnamestaat*>(gebruiker);
    s->laatste_audio.store(monotone_tijd());
    if (s->toon_actief.load() || frames == 0 || !invoer) return paContinue;
    const auto* blok = static_cast<const float*>(invoer);
    const int kolommen = s->kolommen.load();
    analyseer_blok(s->meting, blok, frames, kolommen, s->sr_in.load(), s->modus);
    if (Luidheid* l = s->luid_voeden.load(std::memory_order_acquire)) l->voed(blok, frames, kolommen);
    return paContinue;
}

Openuitkomst uitkomst_van(Openuitkomst::Soort soort)
{
    Openuitkomst u;
    u.soort = soort;
    return u;
}

Openuitkomst mislukt(std::string oorzaak)
{
    Openuitkomst u = uitkomst_van(Openuitkomst::Soort::mislukt);
    u.oorzaak = std::move(oorzaak);
    return u;
}

// Opens and starts the stream of device `index`.
Openuitkomst open_stream(Opnamestaat& s, int index)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (!info) return mislukt(pa_fouttekst(paInvalidDevice));
    if (is_jack(info) && jack_verloren.load()) return uitkomst_van(Openuitkomst::Soort::jack_weg);
    // WASAPI's shared mode opens a device only with all of its channels (5.1,
    // 7.1, a multi-channel microphone); the level bars read the first two.
    // The loudness measures every channel of a source that PulseAudio names
    // (up to 7.1; its host API's stand-in for the default source claims the
    // most channels PulseAudio allows and gets two).
    const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
    const bool wasapi = host && host->type == paWASAPI;
    const bool pulse_alle = s.luidheid && host && host->type == paPulseAudio && info->maxInputChannels <= 8;
    int kanalen = kanalen_voor(info->maxInputChannels, wasapi || pulse_alle);
    // Behind a sound server, at the server's rate (it need not resample) and
    // in deliveries of its own size. A door whose server does not answer is
    // not opened: ALSA's plugin would open it all the same, at ALSA's rate,
    // and deliver nothing, or silence, until the server is back.
    const Deur deur = deur_van(info);
    std::optional<Geluidsserver> server;
    if (deur == Deur::alsa_pulse || deur == Deur::pulseaudio) {
        server = vraag_geluidsserver();
        if (!server) return uitkomst_van(Openuitkomst::Soort::server_weg);
    }
    // ALSA's door opens with two channels, and the server would fold a 5.1
    // source into them: the loudness measures the source's own channels.
    if (deur == Deur::alsa_pulse && s.luidheid) {
        const int bron = deur_kanalen(static_cast<int>(deur_bron_indeling(s.loopback).size()));
        if (bron <= info->maxInputChannels) kanalen = bron;
    }
    PaStreamParameters p{};
    p.device = index;
    p.channelCount = kanalen;
    p.sampleFormat = paFloat32;
    const Openwijze wijze = openwijze_voor(info->defaultSampleRate, info->defaultLowInputLatency, deur, server);
    p.suggestedLatency = wijze.latentie;
    const int sr = wijze.rate;
    s.kolommen.store(kanalen);
    s.sr_in.store(static_cast<double>(sr));
    // A new stream starts from silence, not from what the last one left. No
    // callback runs now: the old stream is stopped, or its server is gone.
    for (auto& k : s.meting.kanalen)
        k.a.store(VLOER);
    s.meting.korr.store(0.0);

    // A loopback capture on Windows gets blocks only while its endpoint plays,
    // whether --loopback chose it or the user did.
    StilleUitgang wakker(stille_uitgang_voor(index));
    PaStream* stream = nullptr;
    std::string fout;
    {
        const Stilte stil;
        const Hostfout voor = laatste_hostfout();
        PaError e = Pa_OpenStream(&stream, &p, nullptr, sr, BLOK, paNoFlag, &audio, &s);
        const bool geopend = e == paNoError;
        if (geopend) e = Pa_StartStream(stream);
        if (e != paNoError) {
            const Hostfout na = laatste_hostfout();
            s.lijst_verouderd.store(
                vraagt_nieuwe_lijst(e, host ? host->type : paInDevelopment, na == voor ? 0 : na.code));
            fout = pa_fouttekst(e, voor);
            if (geopend) Pa_CloseStream(stream);
        }
    }
    if (!fout.empty()) return mislukt(std::move(fout));
    wakker.blijf_bij(stream);
    s.lijst_verouderd.store(false);
    open_via.store(jackweg(info));
    if (kanalen <= 2) {
        s.indeling = {};
    } else {
        s.indeling = deur == Deur::alsa_pulse ? alsa_deur_indeling(kanalen) : kanaalindeling_van(stream, index);
    }
    s.stream.store(stream);
    s.laatste_audio.store(monotone_tijd());
    Openuitkomst uitkomst = uitkomst_van(Openuitkomst::Soort::actief);
    uitkomst.kanalen = kanalen;
    uitkomst.rate = sr;
    if (s.terugluisteren) uitkomst.meet_uitgang = s.terugluisteren->meet_uitgang(index);
    return uitkomst;
}

// Opens and starts the stream of device `gekozen` or, with --loopback, of
// the device that measures its output; the outcome names the device.
Openuitkomst open_apparaat(Opnamestaat& s, int gekozen, Keuzegrond grond)
{
    const int index = s.terugluisteren ? s.terugluisteren->te_openen(gekozen, grond) : gekozen;
    Openuitkomst uitkomst = open_stream(s, index);
    uitkomst.apparaat = index;
    return uitkomst;
}

// Lets go of the stream open now. Waits for it as long as its server lives:
// PortAudio's abort returns once a frozen server resumes or dies, and at once
// for a server that is already gone.
void laat_oud_los(const std::shared_ptr<Opnamestaat>& s)
{
    if (PaStream* oud = s->stream.exchange(nullptr)) {
        // A JACK stream that ended by itself lost its server. A stream on
        // ALSA's jack device keeps running without blocks instead, as it does
        // on a frozen server; since an open through PortAudio's dead JACK
        // client can crash once a new server runs, its silence counts as the
        // loss of the server too.
        const bool vanzelf_gestopt = Pa_IsStreamActive(oud) != 1;
        const bool stilgevallen = monotone_tijd() - s->laatste_audio.load() >= STIL_NA;
        ruim_op(oud, s, false, -1);
        const Jackweg weg = open_via.load();
        if ((weg == Jackweg::jack && vanzelf_gestopt) || (weg == Jackweg::alsa_jack && stilgevallen))
            jack_verloren.store(true);
    }
}

} // namespace

Opnameketen::Opnameketen(Modus modus, bool loopback, QObject* ouder) : QObject(ouder)
{
    staat->modus = modus;
    staat->loopback = loopback;
}

Opnameketen::~Opnameketen() { sluit(); }

void Opnameketen::open(int index, Keuzegrond grond)
{
    staat->luid_voeden.store(nullptr);
    audiodraad::doe([s = staat, index, grond, eigenaar = QPointer<Opnameketen>(this)] {
        laat_oud_los(s);
        const Openuitkomst uitkomst = open_apparaat(*s, index, grond);
        terug_naar(
            eigenaar, [uitkomst](Opnameketen& k) { emit k.geopend(uitkomst); },
            [s] {
                // The owner went away while this open ran: nobody will stop it.
                if (PaStream* stream = s->stream.exchange(nullptr)) ruim_op(stream, s, true, SLUITEN_MAX);
            });
    });
}

void Opnameketen::voor_nieuwe_lijst(const std::shared_ptr<Opnamestaat>& s)
{
    laat_oud_los(s);
    // The JACK host API gets a new client with the new list, for a server
    // that came back.
    jack_verloren.store(false);
    open_via.store(Jackweg::geen);
    s->terugluisteren.reset();
    // With --loopback the monitor of the default output of now.
    if (s->loopback) bereid_terugluisteren_voor();
}

void Opnameketen::na_nieuwe_lijst(Opnamestaat& s)
{
    // Only tasks on this thread read it, and they come after this one.
    if (s.loopback && !s.terugluisteren) s.terugluisteren = std::make_shared<Terugluisteren>();
}

// The loudness measurement changes hands with the stream. Its ring belongs to
// one producer at a time, and begin() replaces it, so it must never run while
// a callback feeds:
//  - open() (GUI thread) unpublishes luid_voeden before it queues the open. A
//    callback of the old stream that read the pointer just before may still
//    finish its block, into the old ring.
//  - The open stops the old stream before it opens the new one; once the
//    stop has returned no callback of the old stream runs. The new stream's
//    callback finds nothing published and feeds nothing.
//  - On the GUI thread after the open's outcome (geopend), the owner of the
//    loudness run starts it (begin) or continues it for the new stream, and
//    only then asks laat_luidheid_voeden to publish the pointer (release; the
//    callback loads it with acquire).
// verwerk() runs on the GUI thread too, so it never meets begin(). A failed
// open leaves nothing published.
void Opnameketen::laat_luidheid_voeden()
{
    if (staat->stream.load() && staat->luidheid)
        staat->luid_voeden.store(staat->luidheid.get(), std::memory_order_release);
}

bool Opnameketen::stilgevallen() const
{
    return !staat->stream.load() || monotone_tijd() - staat->laatste_audio.load() >= STIL_NA;
}

void Opnameketen::sluit()
{
    if (PaStream* s = staat->stream.exchange(nullptr)) ruim_op(s, staat, true, SLUITEN_MAX);
}
