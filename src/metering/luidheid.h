// Loudness of the captured input: momentary, short-term and integrated
// loudness, loudness range and (when asked for) true peak, measured by
// libebur128 (the true peak by Warepiek, with libebur128's own interpolation).
//
// Threads: voed() runs in the capture callback and only copies the block into
// a lock-free ring. Everything else (begin, verwerk, lees, wis) runs on one
// other thread, the GUI thread, which alone owns the libebur128 state. The
// ring is the only thing both threads touch. begin() replaces the ring, so it
// is called only while no callback is feeding.
//
// Allocation in libebur128 1.2.6 (read from its source, and confirmed by
// counting malloc calls around each call): ebur128_init, ebur128_change_parameters and
// ebur128_set_max_window allocate. Without EBUR128_MODE_HISTOGRAM,
// ebur128_add_frames_* allocates a list entry for every 100 ms gating block
// and every short-term block until the history limit, and
// ebur128_loudness_range allocates and sorts a copy of all short-term blocks on
// every call, so its cost grows with the length of the run. With the histogram
// mode (0.1 LU bins) add_frames and every read are free of allocation and cost
// the same after an hour as after a second, so that is the mode used here.
// None of these calls is made on the audio thread anyway.
//
// The histogram mode counts each gating block at the centre of its 0.1 LU
// bin, so libebur128's integrated loudness of a steady -23.0 LUFS tone reads
// -22.95, half a step of the readout off. The integrated loudness is
// therefore gated here from the exact energies of the 400 ms gating blocks
// (the mean of four 100 ms blocks, below), kept per 0.1 LU bin as a sum and
// a count: exact but for the one bin that holds the relative gate, which
// counts whole, as in libebur128.
//
// A restart (begin, wis) meets the input in mid-wave; to a fresh state that
// is a jump from silence, which rings in the K-weighting and oversampling
// filters (the true peak of a -23 dBFS sine read up to -22.0 dBTP). The
// first 5 ms of input after a restart are faded in, which the readings cannot
// show. Digital silence before them does not count: a stream that starts
// before its ports are connected delivers silence, and the input then jumps
// in at a block boundary.
//
// Cost: libebur128 reads the momentary and short-term loudness by summing its
// whole 400 ms or 3 s window again on every call (about 25 and 180 us for two
// channels at 48 kHz), too much for every 20 ms display cycle. So the frames
// are handed over in pieces that end on the 100 ms grid counted from begin or
// wis, the energy of each finished 100 ms block is read once (a 100 ms window,
// about 6 us), and momentary and short-term loudness are the mean energy of
// the last 4 and 30 blocks: the same sums libebur128 makes, refreshed 10 times
// a second, the least an EBU meter must do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <ebur128.h>

#include "metering/kanaalindeling.h"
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
    // counts, or a rate libebur128 refuses.
    bool begin(int kanalen, double sr, bool ware_piek = false, Kanaalindeling indeling = {});

    // The channels whose loudness counts in the measurement begun last (0
    // when it was refused).
    int gemeten_kanalen() const { return tellend_; }

    // Whether a measurement runs for a stream of kanalen at sr Hz, so that
    // hervat() can carry it over to a new stream of the same kind.
    bool past_bij(int kanalen, double sr) const
    {
        return kanalen_ > 0 && kanalen == kanalen_ && static_cast<unsigned long>(sr) == sr_;
    }

    // GUI thread, while no callback feeds: the same measurement goes on with
    // a new stream after a gap. What is queued is thrown away, and the
    // input after the gap is faded in as after a restart; integration,
    // range and true peak carry on.
    void hervat();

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
    struct Vrijgever {
        void operator()(ebur128_state* st) const;
    };

    void herstart();
    void meet(const float* frames, std::size_t aantal);
    void tel_poortblok(double energie);
    std::optional<double> geintegreerd() const;
    void ververs();
    std::optional<double> gemiddelde(std::size_t blokken) const;

    static constexpr int BAKKEN = 800; // 0.1 LU each, from the absolute gate (-70 LUFS) up to +10

    std::unique_ptr<ebur128_state, Vrijgever> st_;
    Ringbuffer ring_;
    int kanalen_ = 0;
    int tellend_ = 0; // channels that count
    Kanaalindeling indeling_;
    unsigned long sr_ = 0;
    bool ware_piek_ = false;
    Warepiek ware_piek_meter_;
    std::uint64_t honderd_ms_ = 0;                   // frames in a 100 ms block, as libebur128 counts them
    std::uint64_t gemeten_ = 0;                      // frames given to the libebur128 state
    std::uint64_t blokken_ = 0;                      // 100 ms blocks finished since begin
    std::array<double, 30> energie_{};               // of the last 30 blocks, by blokken_ modulo 30
    std::uint64_t aanloop_ = 0;                      // frames faded in after a restart
    std::uint64_t ingeloopt_ = 0;                    // of those, done since the restart
    std::unique_ptr<float[]> zacht_;                 // room for them, made by begin()
    std::uint64_t sinds_herstart_ = 0;               // 100 ms blocks finished since begin or wis
    std::array<double, BAKKEN> bak_energie_{};       // gating blocks since begin or wis: energy sum
    std::array<std::uint32_t, BAKKEN> bak_aantal_{}; // and count, per bin of their loudness
    Luidheidwaarden waarden_;
};
