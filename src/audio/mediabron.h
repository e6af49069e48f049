// Mediabron: a file or a network stream opened with FFmpeg's libraries
// (libavformat reads the container or the protocol, libavcodec decodes,
// libswresample converts), delivered as one audio track in interleaved
// 32-bit float frames at full scale ±1.0. The channels and the rate are those
// the track has at the open; should a stream change them later, the frames
// are converted back to them, so a reader never sees the shape change.
// Whatever fails is a Mediafout with its kind and a Dutch reason.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "metering/kanaalindeling.h"

class Mediafout : public std::runtime_error {
public:
    enum class Soort {
        adres,         // not an address the libraries can open (a typing error, an unknown protocol)
        niet_gevonden, // the file or the server's resource does not exist (HTTP 404)
        geweigerd,     // the connection was refused, or the server said no (HTTP 401, 403)
        geen_antwoord, // no answer in time, or the name does not resolve
        tls,           // the server's certificate does not verify
        server,        // the server answered with an error of its own (HTTP 5xx, other 4xx)
        geen_geluid,   // what arrived is no audio in a known format
        geen_spoor,    // a container without the audio track asked for
        afgebroken,    // the file or stream broke off while being read
        gestopt,       // the reader was asked to stop
        overig,
    };
    Mediafout(Soort soort, const std::string& tekst) : std::runtime_error(tekst), soort_(soort) {}
    Soort soort() const { return soort_; }

private:
    Soort soort_;
};

struct Bronopties {
    std::optional<int> spoor; // the n-th audio track, counted from 1; else the first
    // A network address: every waiting call ends after `wachttijd_s`, TLS
    // checks the server's certificate, and the protocols are the network's
    // own (an address never makes the reader open a local file). Without it,
    // only the local file is read, and nothing it names.
    bool netwerk = false;
    double wachttijd_s = 10.0;
    const std::atomic<bool>* stoppen = nullptr; // set: every waiting call returns at once
};

// The names of the formats read, for a text that tells the user.
extern const char* const MEDIA_FORMATEN;
// Whether this build has FFmpeg's libraries (the Windows build has none yet).
extern const bool MEDIA_MET_FFMPEG;

class Mediabron {
public:
    // Opens `adres` (a path in UTF-8, or a URL with `netwerk`). Throws Mediafout.
    Mediabron(const std::string& adres, const Bronopties& opties);
    ~Mediabron();
    Mediabron(const Mediabron&) = delete;
    Mediabron& operator=(const Mediabron&) = delete;

    int kanalen() const;
    int samplefrequentie() const;
    const Kanaalindeling& indeling() const;
    // Frames from the container's duration (for progress); 0 when unknown.
    std::uint64_t frames() const;

    // Reads up to `aantal` frames into `doel` (room for aantal x kanalen());
    // 0 at the end. A packet the decoder refuses is passed over; a read that
    // fails throws Mediafout.
    std::size_t lees(float* doel, std::size_t aantal);

    // Compressed bytes read so far.
    std::uint64_t bytes() const;
    // The title the stream announced (ICY StreamTitle, or the title in its
    // metadata) when it differs from the last one taken.
    std::optional<std::string> neem_titel();

private:
    struct Staat;
    std::unique_ptr<Staat> s_;
};
