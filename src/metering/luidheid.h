// Loudness of the captured input: momentary, short-term and integrated
// loudness, loudness range and (when asked for) true peak, as BS.1770 and EBU
// R 128 measure them: the K-weighting by Kweging and the range by
// Bereikmeter, each reading what libebur128 (1.2.6) reads to within rounding
// at a fraction of its cost, and the true peak by Warepiek, whose longer
// interpolator reads the overs of loud masters that libebur128's misses.
//
// Threads: voed() runs in the capture callback and only copies the block into
// a lock-free ring. Everything else (begin, verwerk, lees, wis) runs on one
// other thread, the GUI thread, which alone owns the measurement's state. The
// ring is the only thing both threads touch. begin() replaces the ring, so it
// is called only while no callback is feeding. Only begin() allocates; every
// reading costs the same after an hour as after a second.
//
// The integrated loudness is gated from the exact energies of the 400 ms
// gating blocks (the mean of four 100 ms blocks, below), kept per 0.1 LU bin
// as a sum and a count: exact but for the one bin that holds the relative
// gate, which counts whole, as in libebur128. (libebur128's own histogram
// counts each block at the centre of its bin, so a steady -23.0 LUFS tone
// would read -22.95, half a step of the readout off.)
//
// A restart (begin, wis) meets the input in mid-wave; to a fresh state that
// is a jump from silence, which rings in the K-weighting and oversampling
// filters (the true peak of a -23 dBFS sine read up to -22.0 dBTP). The
// first 5 ms of input after a restart are faded in, which the readings cannot
// show. Digital silence before them does not count: a stream that starts
// before its ports are connected delivers silence, and the input then jumps
// in at a block boundary. Each channel fades in from its own first sound, as
// ports are connected one after the other and a channel may come in a block
// or more after the others; a channel still silent half a second after the
// first one came in is taken as it comes. After a gap (hervat) the true
// peak's filters forget the stream before it, so that the jump from its last
// samples does not ring either.
//
// The frames are measured in pieces that end on the 100 ms grid counted from
// begin or wis; the energy of each finished 100 ms block is taken once, and
// momentary and short-term loudness are the mean energy of the last 4 and 30
// blocks, refreshed 10 times a second, the least an EBU meter must do. A
// short-term block goes into the range every second, from 3 s after a
// restart on, as libebur128 counts them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "metering/bereikmeter.h"
#include "metering/kanaalindeling.h"
#include "metering/kweging.h"
#include "metering/ringbuffer.h"
#include "metering/warepiek.h"

// One reading. An empty value means "not measured yet" (the window is not
// full, nothing above the gate so far, or digital silence).
struct Luidheidwaarden {
    std::optional<double> momentaan;    // LUFS, last 400 ms
    std::optional<double> kort;         // LUFS, last 3 s
    std::optional<double> geintegreerd; // LUFS, gated, since begin or wis
    std::optional<double> bereik;       // LU, loudness range since begin or wis
    std::optional<double> ware_piek;    // dBTP, highest of the channels since begin or wis
};

inline constexpr double LUID_RING_S = 1.0; // s of audio the ring holds: 50 display cycles of slack
inline constexpr int KANALEN_MAX = 64;     // columns of a stream the measurement takes
inline constexpr double SR_MIN = 16.0;     // Hz, the rates the measurement takes (libebur128's)
inline constexpr double SR_MAX = 2822400.0;

class Luidheid {
public:
    Luidheid();
    ~Luidheid();
    Luidheid(const Luidheid&) = delete;
    Luidheid& operator=(const Luidheid&) = delete;

    // Starts a new measurement for a stream of kanalen columns at sr Hz
    // (truncated to whole hertz), laid out as `indeling` says (empty: the
    // standard layout for that many columns, so 1 is mono and 2 left and
    // right); ware_piek switches on the true-peak measurement, which costs the
    // most and covers every column. Allocates; call while no callback feeds.
    // Returns false (and measures nothing) for a channel count outside
    // 1..KANALEN_MAX, a layout of another length or without a channel that
    // counts, or a rate outside SR_MIN..SR_MAX.
    bool begin(int kanalen, double sr, bool ware_piek = false, Kanaalindeling indeling = {});

    // The channels whose loudness counts in the measurement begun last (0
    // when it was refused).
    int gemeten_kanalen() const { return tellend_; }

    // Whether a measurement runs for a stream of kanalen columns, so that
    // hervat() can carry it over to a new stream of the same layout.
    bool past_bij(int kanalen) const { return kanalen_ > 0 && kanalen == kanalen_; }

    // GUI thread, while no callback feeds: the same measurement goes on with
    // a new stream of sr Hz after a gap (at another rate too: a sound server
    // that came back at another one). What is queued is thrown away, and the
    // input after the gap is faded in as after a restart; integration,
    // range and true peak carry on. Allocates when the rate changed. False
    // (nothing measured) for a rate outside SR_MIN..SR_MAX.
    bool hervat(double sr);

    // Audio thread: queues one block of frames x kolommen interleaved samples.
    // Never blocks or allocates; what does not fit in the ring is dropped, and
    // so is a block whose column count is not the one given to begin().
    void voed(const float* blok, std::size_t frames, int kolommen);

    // GUI thread: moves everything queued into the measurement and refreshes
    // the values that lees() returns.
    void verwerk();

    // GUI thread: the values as of the last verwerk().
    const Luidheidwaarden& lees() const { return waarden_; }

    // GUI thread: restarts the integration, the range and the true peak, and
    // throws away what is queued. Momentary and short-term loudness go on.
    void wis();

    // Frames voed() dropped because the ring was full, since begin(). Any thread.
    std::uint64_t verloren_frames() const;

private:
    void herstart();
    void begin_inloop();
    void loop_in(const float* frames, std::size_t aantal);
    void maak_buffers();
    double hoogste_piek() const;
    void meet(const float* frames, std::size_t aantal);
    void tel_poortblok(double energie);
    std::optional<double> geintegreerd() const;
    void ververs();
    std::optional<double> gemiddelde(std::size_t blokken) const;
    double som_van(std::size_t blokken) const;

    static constexpr int BAKKEN = 800; // 0.1 LU each, from the absolute gate (-70 LUFS) up to +10

    Kweging kweging_;
    Bereikmeter bereik_;
    Ringbuffer ring_;
    int kanalen_ = 0;
    int tellend_ = 0; // channels that count
    Kanaalindeling indeling_;
    unsigned long sr_ = 0;
    bool ware_piek_ = false;
    double piek_voor_ = 0.0; // linear: the highest true peak before the last change of rate
    Warepiek ware_piek_meter_;
    std::uint64_t honderd_ms_ = 0;                   // frames in a 100 ms block, rounded
    std::uint64_t gemeten_ = 0;                      // frames measured since begin or wis
    std::uint64_t blokken_ = 0;                      // 100 ms blocks finished since begin
    std::array<double, 30> energie_{};               // of the last 30 blocks, by blokken_ modulo 30
    std::uint64_t aanloop_ = 0;                      // frames faded in after a restart
    std::uint64_t aansluiten_ = 0;                   // frames after the first channel's sound that others fade in
    std::vector<std::uint64_t> ingeloopt_;           // per channel, of aanloop_, done since the restart
    std::size_t ingelopen_ = 0;                      // channels done fading in, or taken as they come
    std::uint64_t sinds_geluid_ = 0;                 // frames since the first channel's sound, 0 before it
    std::unique_ptr<float[]> zacht_;                 // room for them, made by begin()
    std::uint64_t sinds_herstart_ = 0;               // 100 ms blocks finished since begin or wis
    bool nieuw_blok_ = false;                        // one finished since the last ververs
    std::array<double, BAKKEN> bak_energie_{};       // gating blocks since begin or wis: energy sum
    std::array<std::uint32_t, BAKKEN> bak_aantal_{}; // and count, per bin of their loudness
    Luidheidwaarden waarden_;
};
