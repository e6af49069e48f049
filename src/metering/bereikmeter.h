// Bereikmeter: the loudness range (EBU Tech 3342) of the short-term (3 s)
// blocks counted since the last wis: the spread between the 10th and the 95th
// percentile of the blocks above the absolute gate (-70 LUFS) and 20 LU
// below their mean. The blocks are kept as counts in 0.1 LU bins from -70 to
// +30 LUFS, each read at its centre, as libebur128 (1.2.6) keeps them in its
// histogram mode: the same figures, and the same cost and memory after an
// hour as after a second.
#pragma once

#include <array>
#include <cstdint>

class Bereikmeter {
public:
    // One short-term block's mean energy (BS.1770's, before the log).
    void tel(double energie);

    // The range in LU; 0 without a block above the gates.
    double bereik() const;

    void wis() { bakken_.fill(0); }

    static constexpr int BAKKEN = 1000;

private:
    std::array<std::uint64_t, BAKKEN> bakken_{};
};
