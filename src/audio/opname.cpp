#include "audio/opname.h"

#include <algorithm>
#include <string_view>

#include "audio/audiodraad.h"
#include "audio/fouttekst.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/klok.h"
#include "audio/opruimen.h"
#include "audio/platform.h"
#include "audio/stille_uitgang.h"
#include "audio/terugluisteren.h"
#include "audio/terug.h"

namespace {

constexpr unsigned long BLOK = 256;
constexpr double HERVAT_MIN = 2.5; // s between two restarts of the watchdog
constexpr double LIJST_MAX = 5.0;  // s the GUI thread waits for the list of inputs
constexpr int RUST_MS = 300;       // ms of quiet that end a burst of device changes
constexpr double OPNIEUW_MIN = 2.5; // s before the first try after a failed open, in runs that watch
constexpr double OPNIEUW_MAX = 30.0;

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

// Whether the device is a door to a sound server, and to which.
Deur deur_van(const PaDeviceInfo* info)
{
    const PaHostApiInfo* h = Pa_GetHostApiInfo(info->hostApi);
    if (!h) return Deur::geen;
    if (h->type == paPulseAudio) return Deur::pulseaudio;
    if (h->type != paALSA) return Deur::geen;
    const std::string_view naam(info->name);
    if (naam == "jack") return Deur::alsa_jack;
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

// Opens and starts the stream of device `gekozen` (with --loopback, of the
// device that measures its output; `uitdrukkelijk`: the user named it with
// --device); the status text of the outcome.
QString open_apparaat(Opnamestaat& s, int gekozen, bool uitdrukkelijk)
{
    const int index = s.terugluisteren ? s.terugluisteren->te_openen(gekozen, uitdrukkelijk) : gekozen;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (!info) return QStringLiteral("ingang mislukt: ") + QString::fromStdString(pa_fouttekst(paInvalidDevice));
    if (is_jack(info) && jack_verloren.load()) {
        return QStringLiteral("ingang mislukt: de JACK-server viel weg; deze ingang werkt weer zodra de server "
                              "terug is");
    }
    // WASAPI's shared mode opens a device only with all of its channels (5.1,
    // 7.1, a multi-channel microphone); the level bars read the first two.
    // The loudness measures every channel of a source that PulseAudio names
    // (up to 7.1; its host API's stand-in for the default source claims the
    // most channels PulseAudio allows and gets two).
    const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
    const bool wasapi = host && host->type == paWASAPI;
    const bool pulse_alle = s.luidheid && host && host->type == paPulseAudio && info->maxInputChannels <= 8;
    const int kanalen = kanalen_voor(info->maxInputChannels, wasapi || pulse_alle);
    PaStreamParameters p{};
    p.device = index;
    p.channelCount = kanalen;
    p.sampleFormat = paFloat32;
    // Behind a sound server, at the server's rate (it need not resample) and
    // in deliveries of its own size.
    const Deur deur = deur_van(info);
    const Openwijze wijze = openwijze_voor(info->defaultSampleRate, info->defaultLowInputLatency, deur,
                                           deur == Deur::alsa_pulse || deur == Deur::pulseaudio
                                               ? vraag_geluidsserver()
                                               : std::nullopt);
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
    if (!fout.empty()) return QStringLiteral("ingang mislukt: ") + QString::fromStdString(fout);
    wakker.blijf_bij(stream);
    s.lijst_verouderd.store(false);
    open_via.store(jackweg(info));
    s.indeling = kanalen > 2 ? kanaalindeling_van(stream, index) : Kanaalindeling{};
    s.stream.store(stream);
    s.laatste_audio.store(monotone_tijd());
    QString uitkomst = QStringLiteral("actief, %1 kanaal(en), %2 Hz").arg(kanalen).arg(sr);
    if (s.terugluisteren) uitkomst += QString::fromStdString(terugluister_tekst(s.terugluisteren->meet_uitgang(index)));
    return uitkomst;
}

} // namespace

Opname::Opname(Modus modus, bool loopback, std::string bewaard_arg, QObject* ouder)
    : QObject(ouder), bewaard(std::move(bewaard_arg))
{
    staat->modus = modus;
    staat->loopback = loopback;
    rust.setSingleShot(true);
    rust.setInterval(RUST_MS);
    connect(&rust, &QTimer::timeout, this, &Opname::weeg_wijziging);
}

void Opname::zet_audio(bool heeft_audio)
{
    audio = heeft_audio;
    staat->demo.store(!heeft_audio);
    if (!audio || wacht) return;
    // The watch calls on a thread of its own; the change is handled here.
    wacht = bewaak_apparaten([eigenaar = QPointer<Opname>(this)](Apparaatwijziging w) {
        terug_naar(eigenaar, [w](Opname& o) { o.apparaten_gewijzigd(w); });
    });
}

Opname::~Opname() { sluit(); }

void Opname::start(std::optional<int> apparaat)
{
    gevraagd = apparaat;
    zoek_ingangen();
    gestart = true;
    wens = wens_bij_start(lijst, apparaat, bewaard);
    positie_open = lijst.empty() ? 0 : kies_ingang(lijst, apparaat, bewaard);
    emit ingangen_vernieuwd();
    if (!lijst.empty()) open(positie_open);
}

void Opname::kies(const std::string& tekst)
{
    const auto positie = positie_van(tekst);
    if (!positie) return;
    wens = tekst;
    opnieuw_om.reset();
    if (open_bezig) {
        na_open = positie;
        return;
    }
    open(*positie);
}

std::optional<std::size_t> Opname::positie_van(const std::string& tekst) const
{
    for (std::size_t i = 0; i < lijst.size(); ++i) {
        if (lijst[i].second == tekst) return i;
    }
    return std::nullopt;
}

std::string Opname::ingang_naam() const
{
    if (!gestart) return bewaard;
    if (lijst.empty()) return audio ? "geen ingang gevonden" : "geen audio, proefbeeld";
    return lijst[positie_open].second;
}

std::string Opname::te_bewaren() const { return gestart && !wens.empty() ? wens : ingang_naam(); }

void Opname::zoek_ingangen()
{
    lijst.clear();
    if (!audio) {
        emit status(QStringLiteral("proefbeeld, geen audio"));
        return;
    }
    // Read on the audio thread, which is idle now that the audio library has
    // started; a list that takes longer than this is not waited for.
    auto gevonden = std::make_shared<std::vector<Ingang>>();
    const bool klaar = audiodraad::doe_en_wacht([s = staat, gevonden] { lees_ingangen(*s, *gevonden); }, LIJST_MAX);
    if (!klaar || gevonden->empty()) {
        staat->demo.store(true);
        emit status(klaar ? QStringLiteral("geen ingang gevonden, proefbeeld")
                          : QStringLiteral("%1 antwoordt niet, proefbeeld").arg(GELUIDSBIBLIOTHEEK));
        return;
    }
    lijst = std::move(*gevonden);
    if (gevraagd && gevraagde_tekst.empty()) {
        const auto bij =
            std::find_if(lijst.begin(), lijst.end(), [&](const Ingang& i) { return i.first == *gevraagd; });
        if (bij != lijst.end()) gevraagde_tekst = bij->second;
    }
}

void Opname::lees_ingangen(Opnamestaat& s, std::vector<Ingang>& lijst)
{
    // PortAudio names the sound server's inputs by the server's own names
    // ("alsa_input.usb-…", "….monitor"); the list shows them as the desktop
    // does. The server's two stand-ins for its defaults keep their names.
    const PaHostApiIndex pulse = Pa_HostApiTypeIdToHostApiIndex(paPulseAudio);
    const auto desktop = pulse >= 0 ? bronnen_op_naam() : std::map<std::string, std::string>{};
    const PaDeviceIndex aantal = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < aantal; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d || d->maxInputChannels <= 0) continue;
        const PaHostApiInfo* h = Pa_GetHostApiInfo(d->hostApi);
        const auto naam = d->hostApi == pulse ? desktop.find(d->name) : desktop.end();
        lijst.emplace_back(i, ingang_tekst(i, naam != desktop.end() ? naam->second : d->name, h ? h->name : ""));
    }
    // Only tasks on this thread read it, and they come after this one.
    if (!lijst.empty() && s.loopback && !s.terugluisteren) s.terugluisteren = std::make_shared<Terugluisteren>();
}

void Opname::open(std::size_t positie)
{
    if (!audio || lijst.empty() || open_bezig) return;
    open_bezig = true;
    na_open.reset();
    staat->luid_voeden.store(nullptr);
    emit status(QStringLiteral("bron openen"));
    positie_open = positie < lijst.size() ? positie : 0;
    const int index = lijst[positie_open].first;
    const bool uitdrukkelijk =
        !gevraagde_tekst.empty() && zonder_index(lijst[positie_open].second) == zonder_index(gevraagde_tekst);
    audiodraad::doe([s = staat, index, uitdrukkelijk, eigenaar = QPointer<Opname>(this)] {
        open_op_draad(s, index, uitdrukkelijk, eigenaar);
    });
}

void Opname::laat_oud_los(const std::shared_ptr<Opnamestaat>& s)
{
    // Waits for the old stream as long as its server lives: PortAudio's abort
    // returns once a frozen server resumes or dies, and at once for a server
    // that is already gone.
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

void Opname::open_op_draad(const std::shared_ptr<Opnamestaat>& s, int index, bool uitdrukkelijk,
                           QPointer<Opname> eigenaar)
{
    laat_oud_los(s);
    const QString uitkomst = open_apparaat(*s, index, uitdrukkelijk);
    s->demo.store(false);

    terug_naar(
        eigenaar, [uitkomst](Opname& o) { o.klaar(uitkomst); },
        [s] {
            // The owner went away while this open ran: nobody will stop it.
            if (PaStream* stream = s->stream.exchange(nullptr)) ruim_op(stream, s, true, SLUITEN_MAX);
        });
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
//  - On the GUI thread after the open's outcome (open_klaar), the owner of the
//    loudness run starts it (begin) or continues it for the new stream, and
//    only then asks laat_luidheid_voeden to publish the pointer (release; the
//    callback loads it with acquire).
// verwerk() runs on the GUI thread too, so it never meets begin(). A failed
// open leaves nothing published.
void Opname::klaar(const QString& uitkomst)
{
    open_bezig = false;
    const bool geopend = staat->stream.load() != nullptr;
    ooit_geopend = ooit_geopend || geopend;
    QString tekst = uitkomst;
    if (geopend) {
        opnieuw_om.reset();
        wachttijd = 0.0;
    } else if (herhalen && !na_open) {
        wachttijd = wachttijd == 0.0 ? OPNIEUW_MIN : std::min(2.0 * wachttijd, OPNIEUW_MAX);
        opnieuw_om = monotone_tijd() + wachttijd;
        tekst += QStringLiteral("; opnieuw over %1 s").arg(wachttijd);
    }
    emit open_klaar();
    emit status(tekst + aanvulling);
    aanvulling.clear();
    // A choice the user made while the open ran, then a change that came.
    if (na_open && *na_open < lijst.size()) {
        open(*na_open);
    } else if (ververs_na_open && !open_bezig) {
        ververs(QStringLiteral("ingangen opnieuw lezen"));
    }
}

void Opname::laat_luidheid_voeden()
{
    if (staat->stream.load() && staat->luidheid) staat->luid_voeden.store(staat->luidheid.get(), std::memory_order_release);
}

bool Opname::meet_nu() const
{
    return !open_bezig && staat->stream.load() && monotone_tijd() - staat->laatste_audio.load() < STIL_NA;
}

void Opname::apparaten_gewijzigd(Apparaatwijziging wijziging)
{
    if (!audio) return;
    // A device that comes or goes outweighs a new default output in the same burst.
    if (!gemeld || wijziging == Apparaatwijziging::lijst) gemeld = wijziging;
    rust.start();
}

void Opname::weeg_wijziging()
{
    if (!gemeld) return;
    const Apparaatwijziging wijziging = *gemeld;
    gemeld.reset();
    const bool op_wens =
        wens.empty() || lijst.empty() || zonder_index(lijst[positie_open].second) == zonder_index(wens);
    switch (wanneer_verversen(meet_nu(), op_wens, wijziging == Apparaatwijziging::standaarduitgang, staat->loopback)) {
    case Verversen::nu:
        ververs(QStringLiteral("ingangen opnieuw lezen"));
        break;
    case Verversen::bij_openen:
        verouderd = true;
        break;
    case Verversen::niet:
        break;
    }
}

void Opname::lijst_geopend()
{
    if (verouderd) ververs(QStringLiteral("ingangen opnieuw lezen"));
}

void Opname::ververs(const QString& tekst)
{
    if (open_bezig) {
        ververs_na_open = true;
        return;
    }
    ververs_na_open = false;
    verouderd = false;
    opnieuw_om.reset();
    open_bezig = true;
    staat->luid_voeden.store(nullptr);
    emit status(tekst);
    // The tone's stream closes first: its close is queued before the task below.
    emit verversen_begint();
    audiodraad::doe([s = staat, eigenaar = QPointer<Opname>(this)] { ververs_op_draad(s, eigenaar); });
}

void Opname::ververs_op_draad(const std::shared_ptr<Opnamestaat>& s, QPointer<Opname> eigenaar)
{
    laat_oud_los(s);
    // With every stream closed, PortAudio starts anew and finds the devices
    // of now; its JACK host API gets a new client, for a server that came back.
    Pa_Terminate();
    jack_verloren.store(false);
    open_via.store(Jackweg::geen);
    s->terugluisteren.reset();
    // With --loopback the monitor of the default output of now.
    if (s->loopback) bereid_terugluisteren_voor();
    const bool ok = start_geluidsbibliotheek();
    std::vector<Ingang> nieuw;
    if (ok) lees_ingangen(*s, nieuw);
    terug_naar(eigenaar, [ok, nieuw = std::move(nieuw)](Opname& o) mutable { o.vernieuwd(ok, std::move(nieuw)); });
}

void Opname::vernieuwd(bool heeft_audio, std::vector<Ingang> nieuw)
{
    open_bezig = false;
    const std::string gemeten = positie_open < lijst.size() ? lijst[positie_open].second : std::string();
    lijst = std::move(nieuw);
    positie_open = 0;
    if (lijst.empty()) {
        emit ingangen_vernieuwd();
        // The demo picture belongs to a run that never had an input; once one
        // was measured, its loss shows as a loss.
        staat->demo.store(!ooit_geopend);
        QString tekst;
        if (ooit_geopend) {
            tekst = heeft_audio ? QStringLiteral("geen ingang gevonden") : QStringLiteral("geen audio");
        } else {
            tekst = heeft_audio ? QStringLiteral("geen ingang gevonden, proefbeeld")
                                : QStringLiteral("proefbeeld, geen audio");
        }
        if (!gemeten.empty()) tekst = QStringLiteral("ingang weg: %1; %2").arg(QString::fromStdString(zonder_index(gemeten)), tekst);
        if (herhalen && ooit_geopend) {
            wachttijd = wachttijd == 0.0 ? OPNIEUW_MIN : std::min(2.0 * wachttijd, OPNIEUW_MAX);
            opnieuw_om = monotone_tijd() + wachttijd;
            tekst += QStringLiteral("; opnieuw over %1 s").arg(wachttijd);
        }
        emit status(tekst);
        return;
    }
    positie_open = kies_na_wijziging(lijst, wens, gemeten, bewaard);
    emit ingangen_vernieuwd();
    const std::size_t k = positie_open;
    open(k);
    // The measured device went: say so until the open's outcome replaces it.
    if (open_bezig && !gemeten.empty() && !staat_erin(lijst, gemeten)) {
        emit status(QStringLiteral("ingang weg: %1; nu %2")
                        .arg(QString::fromStdString(zonder_index(gemeten)),
                             QString::fromStdString(zonder_index(lijst[k].second))));
    }
}

void Opname::bewaak()
{
    if (!audio || open_bezig) return;
    const double nu = monotone_tijd();
    if (opnieuw_om && nu >= *opnieuw_om) {
        opnieuw_om.reset();
        ++heropend;
        if (lijst.empty() || verouderd || staat->lijst_verouderd.exchange(false)) {
            ververs(QStringLiteral("opnieuw proberen: ingangen lezen"));
        } else {
            open(positie_open);
            if (open_bezig) emit status(QStringLiteral("opnieuw proberen: ") + QString::fromStdString(zonder_index(lijst[positie_open].second)));
        }
        return;
    }
    if (!staat->stream.load() || staat->toon_actief.load()) return;
    if (nu - staat->laatste_audio.load() < STIL_NA || nu - hervat_klok < HERVAT_MIN) return;
    hervat_klok = nu;
    ++heropend;
    // Devices changed meanwhile: the silent one may be gone.
    if (verouderd) {
        ververs(QStringLiteral("bron viel weg, opnieuw openen"));
        return;
    }
    open(positie_open);
    // The open is under way, and its outcome replaces this text.
    if (open_bezig) emit status(QStringLiteral("bron viel weg, opnieuw openen"));
}

bool Opname::verloren() const
{
    if (!audio || staat->demo.load()) return false;
    return !staat->stream.load() || monotone_tijd() - staat->laatste_audio.load() >= STIL_NA;
}

void Opname::zet_toon_actief(bool aan) { staat->toon_actief.store(aan); }

void Opname::sluit()
{
    if (PaStream* s = staat->stream.exchange(nullptr)) ruim_op(s, staat, true, SLUITEN_MAX);
}
