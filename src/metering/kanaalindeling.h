// Which channels of a stream count in its loudness, and how much. BS.1770
// weighs a channel by its azimuth: 1.41 from 60 to 120 degrees (the side
// surrounds), 1.0 elsewhere (the front channels, and the back surrounds of
// 7.1 at 135 to 150 degrees and a back centre), and leaves the LFE out. Hosts
// name the two surrounds of 5.1 (at 110 degrees) "back" as often as "side":
// a back pair in a layout without side channels is that layout's surround
// pair. A layout holds one role per column of the stream, in column order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class Kanaalrol : std::uint8_t {
    voor,         // left, right, centre (and the channels between them): weight 1.0
    zij,          // side left and right: weight 1.41
    achter,       // back left and right: 1.0 beside side channels, else 1.41
    achtermidden, // back centre: weight 1.0
    lfe,          // left out
    buiten,       // a position beyond 7.1, or none: left out
};

using Kanaalindeling = std::vector<Kanaalrol>;

// The layout a stream of `kanalen` columns has when its host names none:
// 1 mono; 2 L R; 3 L R C; 4 L R Ls Rs; 5 L R C Ls Rs; 6 L R C LFE Ls Rs
// (5.1); 7 L R C LFE Bc Ls Rs (6.1); 8 L R C LFE Lb Rb Ls Rs (7.1), Ls and
// Rs the side surrounds, as
// WAVE, SMPTE and FLAC order them. From 9 columns on there is no such
// order: the first two count as left and right, the rest is left out.
Kanaalindeling standaard_indeling(int kanalen);

// The layout of a WAVEFORMATEXTENSIBLE speaker mask (dwChannelMask), as
// Windows hands it for a stream of `kanalen` columns: the columns take the
// mask's speakers in the order of their bits. A mask of 0 names no speaker
// (a microphone array, say): the standard layout then. Columns beyond the
// mask's speakers, and the top speakers, are left out.
Kanaalindeling indeling_uit_masker(std::uint32_t masker, int kanalen);

// The channels whose loudness counts (all but the LFE and those beyond 7.1).
int gemeten_kanalen(const Kanaalindeling& indeling);

// The weight of the layout's column `kolom` in the loudness.
double gewicht(const Kanaalindeling& indeling, std::size_t kolom);
