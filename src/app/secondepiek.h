// Secondepiek: the highest sample peak of the last whole second of wall-clock
// time, as the log's columns count it, for the metrics endpoint. A second in
// which no cycle measured the input has none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

class Secondepiek {
public:
    // One display cycle at wand (ms since 1970 UTC); piek: the input's own
    // peaks of the cycle (linear), none when it did not measure the input.
    void stap(std::int64_t wand, std::optional<std::array<double, 2>> piek);

    // The last whole second's peak per channel, in dBFS.
    const std::optional<std::array<double, 2>>& vorige() const { return klaar; }

private:
    std::optional<std::int64_t> seconde;
    std::optional<std::array<double, 2>> lopend;
    std::optional<std::array<double, 2>> klaar;
};
