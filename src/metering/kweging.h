// Kweging: BS.1770's K-weighting of a stream (a high shelf and a high pass,
// here as one fourth-order filter) and the weighted energy of what passes
// through it: per channel the sum of squares, weighed by the channel's role.
// The coefficients are libebur128's (1.2.6), computed for the stream's rate
// from the same analogue prototypes, so it reads what libebur128 reads to
// within rounding.
//
// Cost: the recursion runs sample by sample, so it is not vectorised over
// time but over channels: two channels share one vector register, and the
// terms that do not wait for the previous output are summed first, so each
// frame waits on one multiply and one subtraction. libebur128 runs one
// channel at a time with all four terms in the chain, about five times the
// cost for a stereo stream.
#pragma once

#include <cstddef>
#include <vector>

#include "metering/kanaalindeling.h"

class Kweging {
public:
    // A new filter for a stream laid out as `indeling` at sr Hz, its state
    // silence. Allocates.
    void begin(const Kanaalindeling& indeling, unsigned long sr);

    // The filters' state back to silence, the energy to 0.
    void wis();

    // Filters frames x indeling.size() interleaved samples and adds their
    // energy. Allocates nothing.
    void voed(const float* blok, std::size_t frames);

    // The weighted sum of squares since the last call (or begin or wis), and
    // a fresh start for the next.
    double neem_energie();

private:
    struct Paar {
        std::size_t links = 0, rechts = 0; // columns; the same one for a channel left over
        double gewicht[2] = {0.0, 0.0};
        double v[4][2] = {};        // the filter's state, newest first, per lane
        double som[2] = {0.0, 0.0}; // sums of squares since neem_energie
    };

    std::vector<Paar> paren_;
    std::size_t kolommen_ = 0;
    double b_[5] = {};
    double a_[5] = {};
};
