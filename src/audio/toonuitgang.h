// Toonuitgang: the reference tone on the default output. It owns the output
// stream, the tone's phase, rate and level, and the output callback; the
// stream opens and closes on the audio thread (audiodraad.h), and the window
// waits for either only so long, so a dead server never hangs it.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <portaudio.h>

inline constexpr double TOON_HZ = 1000.0;

// The tone level as the check buttons show it: "%g" and " dB"; both zeros
// read "0 dB".
std::string toon_tekst(double db);

// Fills a block of frames interleaved two-channel samples with a sine of
// TOON_HZ and peak amp, starting at frame fase of the running second of sr
// frames; both channels get the same samples. Returns the counter for the
// next block, (fase + frames) mod sr. Runs on the output thread: no
// allocation, no lock.
long vul_toon(float* blok, unsigned long frames, long fase, int sr, double amp);

// What the output callback reads, and the stream, which only the audio thread
// opens and closes; it outlives a stream whose close outlasted its wait.
struct Toonstaat {
    std::atomic<double> toon_db{-9.0};
    std::atomic<int> sr{48000};
    std::atomic<long> fase{0};
    std::atomic<double> laatste{0.0}; // monotonic time of the last block or the start
    std::atomic<PaStream*> stream{nullptr};
};

class Toonuitgang {
public:
    Toonuitgang() = default;
    ~Toonuitgang() { stop(); }
    Toonuitgang(const Toonuitgang&) = delete;
    Toonuitgang& operator=(const Toonuitgang&) = delete;

    // Plays the tone at `db` on the default output, 2 channels at 48000 Hz.
    // The status text of a failure, nothing when it plays.
    std::optional<std::string> start(double db);

    // The level of a tone that plays, or of the next one.
    void zet_niveau(double db) { staat->toon_db.store(db); }

    // Stops the tone; waits at most half of SLUITEN_MAX.
    void stop();

    bool speelt() const { return gestart; }

    // Whether a tone that should play has stopped by itself: its stream has
    // asked for no block for as long as the capture's watchdog waits (its
    // server went away, or its device failed).
    bool weg() const;

    // Whether the audio layer started; until then a start fails.
    void zet_audio(bool heeft_audio) { audio = heeft_audio; }

private:
    bool audio = false;
    std::shared_ptr<Toonstaat> staat = std::make_shared<Toonstaat>();
    bool gestart = false; // a start has been asked for, and no stop since
};
