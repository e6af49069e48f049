// Which channels of a stream count in its loudness, and how much. BS.1770
// weighs the front channels (left, right, centre) 1.0 and the surround
// channels 1.41, and leaves the LFE out. A layout holds one role per column
// of the stream, in column order.
#pragma once

#include <cstdint>
#include <vector>

enum class Kanaalrol : std::uint8_t {
    voor,     // left, right, centre (and the channels between them): weight 1.0
    surround, // side and back channels: weight 1.41
    lfe,      // left out
    buiten,   // a position beyond 7.1, or none: left out
};

using Kanaalindeling = std::vector<Kanaalrol>;

// The layout a stream of `kanalen` columns has when its host names none:
// 1 mono; 2 L R; 3 L R C; 4 L R Ls Rs; 5 L R C Ls Rs; 6 L R C LFE Ls Rs
// (5.1); 7 L R C LFE Bc Ls Rs (6.1); 8 L R C LFE Lb Rb Ls Rs (7.1), as
// WAVE, SMPTE and FLAC order them. From 9 columns on there is no such
// order: the first two count as left and right, the rest is left out.
Kanaalindeling standaard_indeling(int kanalen);

// The layout of a WAVEFORMATEXTENSIBLE speaker mask (dwChannelMask), as
// Windows hands it for a stream of `kanalen` columns: the columns take the
// mask's speakers in the order of their bits. A mask of 0 names no speaker
// (a microphone array, say): the standard layout then. Columns beyond the
// mask's speakers, and the top speakers, are left out.
Kanaalindeling indeling_uit_masker(std::uint32_t masker, int kanalen);

// The channels whose loudness counts (front and surround).
int gemeten_kanalen(const Kanaalindeling& indeling);
