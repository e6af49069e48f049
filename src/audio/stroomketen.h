// Stroomketen: the capture chain of a network stream (an Icecast or
// Shoutcast mount, a plain file over HTTP, an HLS playlist, RTSP, RTP, UDP or
// SRT). A thread of its own opens the address with FFmpeg's libraries,
// decodes and converts to float, and hands 256-frame blocks into the same
// block analysis and loudness measurement as a device's callback, at the
// pace of the programme (a little faster, so that what a server sends ahead
// is worked off and a source's clock never runs ahead of ours). When the
// stream stalls, ends or cannot be had, the chain says why and connects
// again by itself, waiting longer each time. It mirrors Opnameketen, so that
// the owner of the capture can hold either. What the thread writes lives in
// a state object held by a shared pointer, so it outlives the chain.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/openuitkomst.h"
#include "audio/stroomregels.h"
#include "metering/blokanalyse.h"
#include "metering/kanaalindeling.h"
#include "metering/luidheid.h"

struct Stroomstaat;
struct Stroomdraad;

// Whether a device key is a stream's address: a URL of a protocol the chain opens.
bool is_stroomadres(const std::string& sleutel);

class Stroomketen : public QObject {
    Q_OBJECT

public:
    // `wachttijd_s`: how long a connection, or a stream without a packet,
    // is waited for before the chain connects anew.
    explicit Stroomketen(Modus modus, double wachttijd_s = 10.0, QObject* ouder = nullptr);
    // Stops the thread; never waits longer than a moment for it.
    ~Stroomketen() override;

    // Lets go of the stream open now and opens `adres`; geopend follows for
    // this connection and for every one after a loss, whatever the outcome.
    void open(const std::string& adres);
    // Stops and lets go of the stream (the end of the run).
    void sluit();

    // Whether no block has come for as long as the watchdog waits (also
    // true without a stream). The chain connects again by itself.
    bool stilgevallen() const;
    bool open() const;

    // The loudness measurement the thread feeds, set before the first open;
    // its owner starts or continues it after each geopend that is actief and
    // then lets the stream feed it. A lost connection stops the feeding by
    // itself, and a new one feeds only once its geopend was handled, so
    // begin() never meets a feeding thread.
    void zet_luidheid(std::shared_ptr<Luidheid> luidheid);
    void laat_luidheid_voeden();
    void stop_luidheid_voeden();

    // Channels, rate and layout of the connection made last.
    int kanalen() const;
    double rate() const;
    const Kanaalindeling& indeling() const { return indeling_; }

    const Meetwaarden& meting() const;
    void wis_over();
    double laatste_blok() const;

    // Connected or not, bytes per second, reconnects, seconds since the
    // last packet.
    Stroomgezondheid gezondheid() const;
    // The stream's title as last announced (empty: none).
    QString titel() const { return titel_; }

signals:
    // A connection was made (actief) or could not be made, or was lost
    // (stroom_weg, with the reason and when the next try comes).
    void geopend(const Openuitkomst& uitkomst);
    // The stream announced another title.
    void titel_gewijzigd(const QString& titel);

private:
    friend struct Stroomdraad;
    // The state of the thread running now, else of the one stopped last.
    const Stroomstaat& lezen() const;

    Modus modus_;
    double wachttijd_s_;
    std::shared_ptr<Luidheid> luidheid_;
    std::shared_ptr<Stroomstaat> staat_; // the running thread's; none once closed
    std::shared_ptr<Stroomstaat> oud_;   // the last stopped thread's, for what is read after
    Kanaalindeling indeling_;
    QString titel_;
    std::uint64_t gezien_ = 0; // the connection whose geopend (actief) was handled last; 0: none
};
