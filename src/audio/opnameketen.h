// Opnameketen: the capture chain of one opened input. It opens and closes the
// stream on the audio thread (audiodraad.h), runs the input callback, hands
// the loudness measurement to the stream, and tells whether the stream has
// fallen silent (the watchdog's question). Which input to open, and when,
// is its owner's to decide (Opname). What the open and the callback write
// lives in a state object held by a shared pointer, so it outlives the chain
// for an open or a callback still running when the window closes.
#pragma once

#include <QObject>
#include <atomic>
#include <memory>

#include <portaudio.h>

#include "audio/openuitkomst.h"
#include "audio/terugluisteren.h"
#include "metering/blokanalyse.h"
#include "metering/kanaalindeling.h"
#include "metering/luidheid.h"

// What the callback and the open share with the GUI thread; every value
// that crosses threads is one atomic.
struct Opnamestaat {
    Meetwaarden meting;       // the needles, `over` and `korr`
    Modus modus = Modus::ppm; // fixed before any other thread starts
    bool loopback = false;    // likewise
    // With --loopback: what each device measures. Made on the audio thread
    // whenever the list is read, and used only there; it owns the JACK follower.
    std::shared_ptr<const Terugluisteren> terugluisteren;
    std::atomic<PaStream*> stream{nullptr};
    std::atomic<int> kolommen{2}; // columns of the open capture stream
    // The layout of those columns as the host names it (empty: none named).
    // Written by the open on the audio thread, read on the GUI thread after
    // the open's outcome has been handed back.
    Kanaalindeling indeling;
    std::atomic<double> sr_in{48000.0};
    std::atomic<double> laatste_audio{0.0}; // monotonic time of the last block or start
    // The last open failed in a way that only the list read anew can mend
    // (vraagt_nieuwe_lijst); written by the open, taken by the next try.
    std::atomic<bool> lijst_verouderd{false};
    std::atomic<bool> toon_actief{false}; // the tone is on the meter: the callback leaves the values alone
    // With --loudness: the measurement, handed over on the GUI thread before
    // the first open, and the one the callback feeds, which is published only
    // while it may (see Opnameketen::laat_luidheid_voeden).
    std::shared_ptr<Luidheid> luidheid;
    std::atomic<Luidheid*> luid_voeden{nullptr};
};

class Opnameketen : public QObject {
    Q_OBJECT

public:
    Opnameketen(Modus modus, bool loopback, QObject* ouder = nullptr);
    // Stops and closes the stream, never waiting long on a dead server.
    ~Opnameketen() override;

    // Lets go of the stream open now, and opens PortAudio device `index`
    // (with --loopback, the device that measures its output, by why it was
    // chosen) on the audio thread. geopend follows, whatever the outcome,
    // naming the device opened or tried. One open at a time: its owner waits
    // for geopend.
    void open(int index, Keuzegrond grond);

    // On the audio thread, before PortAudio starts anew for a list read
    // again: the stream let go, and what the last list taught forgotten.
    static void voor_nieuwe_lijst(const std::shared_ptr<Opnamestaat>& staat);
    // On the audio thread, once the list has been read: with --loopback,
    // what each of its devices measures.
    static void na_nieuwe_lijst(Opnamestaat& staat);
    const std::shared_ptr<Opnamestaat>& gedeeld() const { return staat; }

    // Whether the open stream has delivered no block for as long as the
    // watchdog waits (also true without a stream).
    bool stilgevallen() const;
    // Whether a stream is open.
    bool open() const { return staat->stream.load() != nullptr; }

    // The tone on the meter. While it is on, the callback leaves the needles,
    // the over lamp and the correlation alone.
    void zet_toon_actief(bool aan) { staat->toon_actief.store(aan); }
    bool toon_actief() const { return staat->toon_actief.load(); }

    // The loudness measurement the callback feeds, set before the first
    // open; its owner starts or continues it after each open and then lets
    // the new stream feed it.
    void zet_luidheid(std::shared_ptr<Luidheid> luidheid) { staat->luidheid = std::move(luidheid); }
    void laat_luidheid_voeden();
    void stop_luidheid_voeden() { staat->luid_voeden.store(nullptr); }

    // Channels, rate and layout of the stream opened last.
    int kanalen() const { return staat->kolommen.load(); }
    double rate() const { return staat->sr_in.load(); }
    const Kanaalindeling& indeling() const { return staat->indeling; }
    // Whether the last failed open asks for the list read anew; taken once.
    bool neem_lijst_verouderd() { return staat->lijst_verouderd.exchange(false); }

    // What the capture measures; only its callback writes it.
    const Meetwaarden& meting() const { return staat->meting; }
    // Puts the over lamp out (Reset).
    void wis_over() { staat->meting.over.store(false); }
    // Monotonic time of the last captured block.
    double laatste_blok() const { return staat->laatste_audio.load(); }
    PaStream* stream() const { return staat->stream.load(); }

    // Stops and closes the stream (the end of the run).
    void sluit();

signals:
    // An open has ended; the stream is open when the outcome says so.
    void geopend(const Openuitkomst& uitkomst);

private:
    std::shared_ptr<Opnamestaat> staat = std::make_shared<Opnamestaat>();
};
