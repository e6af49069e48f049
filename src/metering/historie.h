// Historie: the loudness of the last hour, one point per 100 ms in a ring of
// fixed size, so a run of any length holds the same memory. Each point holds
// the short-term and the momentary loudness; a point without a reading is
// empty. A pure step on the GUI thread with the clock given by the caller.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int HISTORIE_PUNT_MS = 100;
inline constexpr std::size_t HISTORIE_PUNTEN = 60 * 60 * 1000 / HISTORIE_PUNT_MS; // an hour
// The spans the history can show, in minutes; the default first.
inline constexpr std::array<int, 3> HISTORIE_SPANNES_MIN{10, 1, 60};

struct Historiepunt {
    float kort = NAN;      // LUFS; NaN: none
    float momentaan = NAN; // LUFS; NaN: none
};

class Historie {
public:
    Historie() : ring(HISTORIE_PUNTEN) {}

    // One display cycle at nu (ms on a monotonic clock): a point for every
    // 100 ms passed since the last, holding the readings of now. A cycle
    // that comes late fills the time it missed with its readings, so the
    // points stay on the clock.
    void stap(std::int64_t nu, std::optional<double> kort, std::optional<double> momentaan);

    // Every point is gone; the next cycle starts the clock again.
    void wis();

    // Points added since the start or the last wis; the newest has number
    // totaal() - 1. Only the last HISTORIE_PUNTEN of them are held.
    std::uint64_t totaal() const { return aantal; }
    bool heeft(std::uint64_t nummer) const { return nummer < aantal && aantal - nummer <= ring.size(); }
    const Historiepunt& punt(std::uint64_t nummer) const { return ring[nummer % ring.size()]; }

    // The highest short-term loudness since the start or the last wis, also
    // of points the ring no longer holds.
    std::optional<double> hoogste_kort() const { return hoogste; }

private:
    std::vector<Historiepunt> ring;
    std::uint64_t aantal = 0;
    std::optional<std::int64_t> volgende; // when the next point is due
    std::optional<double> hoogste;
};
