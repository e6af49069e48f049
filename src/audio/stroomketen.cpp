#include "audio/stroomketen.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/klok.h"
#include "audio/mediabron.h"
#include "audio/terug.h"

namespace {

constexpr std::size_t BLOK = 256;
// The pace of the blocks against the programme's own: a little faster, so
// that the seconds a server sends ahead on connecting (Icecast's burst, an
// HLS segment) are worked off, and the chain then waits on the stream.
constexpr double TEMPO = 1.02;
// How far the blocks may run ahead of their time before the thread waits.
constexpr double VOORSPRONG_S = 0.02;
// How often the title is asked for, in seconds of programme.
constexpr double TITEL_ELKE_S = 1.0;
// How long closing waits for the thread. A name lookup cannot be interrupted;
// a thread still in one is left to finish by itself.
constexpr auto SLUITEN_MAX = std::chrono::milliseconds(2000);

const char* const PROTOCOLLEN[] = {"http://", "https://", "rtsp://", "rtsps://", "rtp://", "udp://", "srt://"};

} // namespace

bool is_stroomadres(const std::string& sleutel)
{
    for (const char* p : PROTOCOLLEN)
        if (sleutel.rfind(p, 0) == 0 && sleutel.size() > std::char_traits<char>::length(p)) return true;
    return false;
}

// What the thread shares with the GUI thread; every value that crosses is one
// atomic, but for the title and the layout, which cross under the mutex or
// in the queued hand-back.
struct Stroomstaat {
    Meetwaarden meting;
    Modus modus = Modus::ppm;
    std::atomic<bool> stoppen{false};
    std::mutex wacht_mutex;
    std::condition_variable wacht_cv;
    std::atomic<int> kolommen{2};
    std::atomic<double> sr{48000.0};
    std::atomic<double> laatste_audio{0.0};
    std::atomic<bool> verbonden{false};
    std::atomic<std::uint64_t> bytes{0}; // over every connection
    std::atomic<std::uint64_t> herverbonden{0};
    std::atomic<double> laatste_pakket{0.0};
    std::atomic<double> bytes_per_s{0.0};
    std::shared_ptr<Luidheid> luidheid;
    // The loudness is fed only by the connection its owner has seen: each
    // connection has a number, and the owner publishes the number of the
    // one whose geopend it handled, after begin() or hervat() for it. A
    // connection made since, whose outcome still waits in the queue, feeds
    // nothing, so begin() for it never meets a feeding thread.
    std::atomic<std::uint64_t> verbinding{0};
    std::atomic<std::uint64_t> voeden_voor{0}; // 0: none
    std::atomic<Luidheid*> luid_voeden{nullptr};
    std::promise<void> klaar;
    std::future<void> klaar_f = klaar.get_future();
};

// The thread's hand-backs to the chain, on the GUI thread.
struct Stroomdraad {
    static void ontvang(Stroomketen& keten, const std::shared_ptr<Stroomstaat>& van, const Openuitkomst& uitkomst,
                        Kanaalindeling indeling, std::uint64_t verbinding);
    static void titel(Stroomketen& keten, const std::shared_ptr<Stroomstaat>& van, const QString& titel);
};

namespace {

// Waits `seconden` unless asked to stop first; false when asked.
bool wacht(Stroomstaat& s, double seconden)
{
    std::unique_lock slot(s.wacht_mutex);
    return !s.wacht_cv.wait_for(slot, std::chrono::duration<double>(seconden), [&] { return s.stoppen.load(); });
}

void meld(const QPointer<Stroomketen>& eigenaar, const std::shared_ptr<Stroomstaat>& s, Openuitkomst uitkomst,
          Kanaalindeling indeling = {}, std::uint64_t verbinding = 0);

// One connection: open, then blocks until the stream breaks off or the
// chain stops. Throws Mediafout for a loss.
void verbind(const std::shared_ptr<Stroomstaat>& sp, const std::string& adres, double wachttijd_s, bool na_verlies,
             const QPointer<Stroomketen>& eigenaar)
{
    Stroomstaat& s = *sp;
    Bronopties opties;
    opties.netwerk = true;
    opties.wachttijd_s = wachttijd_s;
    opties.stoppen = &s.stoppen;
    Mediabron bron(adres, opties);
    const int k = bron.kanalen();
    const double sr = bron.samplefrequentie();
    if (k > 8)
        throw Mediafout(Mediafout::Soort::geen_geluid,
                        "de stroom heeft " + std::to_string(k) + " kanalen, ten hoogste 8 (7.1) worden gemeten");
    s.kolommen.store(k);
    s.sr.store(sr);
    // A new connection starts from silence, not from what the last one left.
    for (auto& kanaal : s.meting.kanalen)
        kanaal.a.store(VLOER);
    s.meting.korr.store(0.0);
    const double nu = monotone_tijd();
    s.laatste_audio.store(nu);
    s.laatste_pakket.store(nu);
    s.verbonden.store(true);
    if (na_verlies) s.herverbonden.fetch_add(1);
    const std::uint64_t deze = s.verbinding.fetch_add(1) + 1;
    Openuitkomst actief;
    actief.soort = Openuitkomst::Soort::actief;
    actief.kanalen = k;
    actief.rate = static_cast<int>(sr);
    meld(eigenaar, sp, actief, bron.indeling(), deze);

    std::vector<float> blok(BLOK * static_cast<std::size_t>(k));
    const std::uint64_t bytes_voor = s.bytes.load();
    Bytesnelheid snelheid;
    double begin = monotone_tijd();
    std::uint64_t geleverd = 0; // frames since `begin`
    double titel_na = 0.0;
    while (!s.stoppen.load()) {
        const std::size_t n = bron.lees(blok.data(), BLOK);
        if (n == 0) throw Mediafout(Mediafout::Soort::afgebroken, "de stroom hield op");
        const double t = monotone_tijd();
        s.laatste_pakket.store(t);
        s.bytes.store(bytes_voor + bron.bytes());
        snelheid.meet(t, bron.bytes());
        s.bytes_per_s.store(snelheid.per_seconde());
        // At the programme's pace: a block due later is waited for, in steps
        // of a display cycle rather than one per block, so that a stream
        // wakes its thread 50 times a second; one that comes late sets the
        // clock anew, as a device's would.
        const double klaar_om = begin + static_cast<double>(geleverd) / (sr * TEMPO);
        if (klaar_om > t + VOORSPRONG_S) {
            if (!wacht(s, klaar_om - t)) break;
        } else if (t - klaar_om > 0.5) {
            begin = t;
            geleverd = 0;
        }
        geleverd += n;
        s.laatste_audio.store(monotone_tijd());
        analyseer_blok(s.meting, blok.data(), n, k, sr, s.modus);
        if (s.voeden_voor.load(std::memory_order_acquire) == deze)
            if (Luidheid* l = s.luid_voeden.load()) l->voed(blok.data(), n, k);
        titel_na -= static_cast<double>(n) / sr;
        if (titel_na <= 0.0) {
            titel_na = TITEL_ELKE_S;
            if (auto titel = bron.neem_titel())
                terug_naar(eigenaar, [sp, titel = QString::fromStdString(*titel)](Stroomketen& keten) {
                    Stroomdraad::titel(keten, sp, titel);
                });
        }
    }
}

// The thread: connects, and after each loss waits longer before it connects anew.
void draai(std::shared_ptr<Stroomstaat> s, std::string adres, double wachttijd_s, QPointer<Stroomketen> eigenaar)
{
    int poging = 0;
    bool ooit_verbonden = false;
    while (!s->stoppen.load()) {
        std::string oorzaak;
        try {
            verbind(s, adres, wachttijd_s, ooit_verbonden, eigenaar);
        } catch (const Mediafout& e) {
            oorzaak = e.what();
        } catch (const std::bad_alloc&) {
            oorzaak = "te weinig geheugen";
        } catch (const std::exception& e) {
            oorzaak = std::string("fout: ") + e.what();
        }
        if (s->verbonden.exchange(false)) {
            ooit_verbonden = true;
            poging = 0;
        }
        if (s->stoppen.load()) break;
        Openuitkomst weg;
        weg.soort = Openuitkomst::Soort::stroom_weg;
        weg.oorzaak = oorzaak;
        weg.opnieuw_over_s = wachttijd_voor(++poging);
        meld(eigenaar, s, weg);
        if (!wacht(*s, weg.opnieuw_over_s)) break;
    }
    s->klaar.set_value();
}

void meld(const QPointer<Stroomketen>& eigenaar, const std::shared_ptr<Stroomstaat>& s, Openuitkomst uitkomst,
          Kanaalindeling indeling, std::uint64_t verbinding)
{
    terug_naar(eigenaar, [s, uitkomst, indeling = std::move(indeling), verbinding](Stroomketen& keten) mutable {
        Stroomdraad::ontvang(keten, s, uitkomst, std::move(indeling), verbinding);
    });
}

} // namespace

void Stroomdraad::ontvang(Stroomketen& keten, const std::shared_ptr<Stroomstaat>& van, const Openuitkomst& uitkomst,
                          Kanaalindeling indeling, std::uint64_t verbinding)
{
    // An outcome of a thread stopped since is no longer this chain's.
    if (keten.staat_ != van) return;
    if (uitkomst.geopend()) {
        keten.indeling_ = std::move(indeling);
        keten.gezien_ = verbinding;
    } else {
        keten.gezien_ = 0;
    }
    emit keten.geopend(uitkomst);
}

void Stroomdraad::titel(Stroomketen& keten, const std::shared_ptr<Stroomstaat>& van, const QString& titel)
{
    if (keten.staat_ != van || titel == keten.titel_) return;
    keten.titel_ = titel;
    emit keten.titel_gewijzigd(titel);
}

Stroomketen::Stroomketen(Modus modus, double wachttijd_s, QObject* ouder)
    : QObject(ouder), modus_(modus), wachttijd_s_(wachttijd_s), oud_(std::make_shared<Stroomstaat>())
{
}

Stroomketen::~Stroomketen() { sluit(); }

void Stroomketen::open(const std::string& adres)
{
    sluit();
    staat_ = std::make_shared<Stroomstaat>();
    staat_->modus = modus_;
    staat_->luidheid = luidheid_;
    titel_.clear();
    indeling_.clear();
    gezien_ = 0;
    std::thread(&draai, staat_, adres, wachttijd_s_, QPointer<Stroomketen>(this)).detach();
}

void Stroomketen::sluit()
{
    if (!staat_) return;
    const std::shared_ptr<Stroomstaat> s = std::exchange(staat_, nullptr);
    // The old state stays readable for the values shown until the next open.
    oud_ = s;
    {
        std::lock_guard slot(s->wacht_mutex);
        s->stoppen.store(true);
    }
    s->wacht_cv.notify_all();
    s->klaar_f.wait_for(SLUITEN_MAX);
}

bool Stroomketen::stilgevallen() const
{
    return !staat_ || !staat_->verbonden.load() || monotone_tijd() - staat_->laatste_audio.load() >= STIL_NA;
}

bool Stroomketen::open() const { return staat_ && staat_->verbonden.load(); }

void Stroomketen::zet_luidheid(std::shared_ptr<Luidheid> luidheid)
{
    luidheid_ = std::move(luidheid);
    if (staat_) staat_->luidheid = luidheid_;
}

// As with a device's callback: the thread is the ring's one producer, and
// feeds only the connection whose geopend was handled last (see
// Stroomstaat::voeden_voor); a lost connection stops the feeding by itself.
void Stroomketen::laat_luidheid_voeden()
{
    if (!staat_ || !staat_->luidheid || gezien_ == 0) return;
    staat_->luid_voeden.store(staat_->luidheid.get());
    staat_->voeden_voor.store(gezien_, std::memory_order_release);
}

void Stroomketen::stop_luidheid_voeden()
{
    if (staat_) staat_->voeden_voor.store(0);
}

const Stroomstaat& Stroomketen::lezen() const { return staat_ ? *staat_ : *oud_; }

int Stroomketen::kanalen() const { return lezen().kolommen.load(); }
double Stroomketen::rate() const { return lezen().sr.load(); }
const Meetwaarden& Stroomketen::meting() const { return lezen().meting; }
double Stroomketen::laatste_blok() const { return lezen().laatste_audio.load(); }

void Stroomketen::wis_over()
{
    if (staat_) staat_->meting.over.store(false);
}

Stroomgezondheid Stroomketen::gezondheid() const
{
    const Stroomstaat& s = lezen();
    Stroomgezondheid g;
    g.verbonden = s.verbonden.load();
    g.bytes_per_s = g.verbonden ? s.bytes_per_s.load() : 0.0;
    g.herverbonden = s.herverbonden.load();
    g.sinds_pakket_s = s.laatste_pakket.load() > 0.0 ? monotone_tijd() - s.laatste_pakket.load() : 0.0;
    return g;
}
