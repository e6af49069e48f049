// The window's look: every colour in one place. Fonts are in lettertype.h.
#pragma once

#include <QColor>

namespace thema {

// Segments, lamps and readouts.
inline const QColor AAN_AMBER{"#f58a11"}; // lit amber segment; readout below the red mark
inline const QColor UIT_AMBER{"#2a1602"}; // unlit amber segment; unlit correlation block
inline const QColor AAN_ROOD{"#e8281c"};  // lit red segment; readout from the red mark up; lit over lamp
inline const QColor UIT_ROOD{"#330705"};  // unlit red segment
inline const QColor PIEK{"#ffd9a0"};      // peak-hold segment in the amber zone
inline const QColor VUL_AMBER{"#6b3c06"}; // correlation fill from the centre, 0 and above
inline const QColor VUL_ROOD{"#5c1410"};  // correlation fill, negative

// Canvases and panels.
inline const QColor PANEEL{"#0b0b0c"};  // meter and correlation panels
inline const QColor ACHTER{"#000000"};  // the canvases
inline const QColor RAND{"#242427"};    // the panels' outline
inline const QColor VENSTER{"#3a3a3e"}; // the window and the control row
inline const QColor STREEP{"#c9c9c9"};  // tick marks below the red zone
inline const QColor STREEP_ROOD{"#ff6b5e"};
inline const QColor OPSCHRIFT{"#f0f0f0"};        // scale labels below the red zone
inline const QColor DOEL{"#ffd9a0"};             // the loudness target mark
inline const QColor HISTORIE_BAND{"#2b2616"};    // the target's tolerance in the loudness history
inline const QColor HISTORIE_M{"#6b3c06"};       // momentary loudness in the history, beneath the short-term
inline const QColor HISTORIE_I{"#7fb2e0"};       // the integrated loudness across the history
inline const QColor HISTORIE_M_TEKST{"#b0763a"}; // "M" in the history's legend, readable on black
inline const QColor ONDER_BAND{"#5fd0c8"};       // a loudness readout below the target's band
inline const QColor PROEFBEELD{"#7fb2e0"};       // the demo picture's mark on the level bars

// The loudness report, a white page.
inline const QColor RAPPORT_TEKST{"#202020"};
inline const QColor RAPPORT_VLAK{"#ffffff"};
inline const QColor RAPPORT_RASTER{"#d0d0d0"};
inline const QColor RAPPORT_BAND{"#d8f0d0"};
inline const QColor RAPPORT_DOEL{"#2e7d32"};
inline const QColor RAPPORT_KORT{"#e06000"};
inline const QColor RAPPORT_M{"#f5c890"};
inline const QColor RAPPORT_I{"#1f5fbf"};
inline const QColor RAPPORT_GOED{"#2e7d32"};
inline const QColor RAPPORT_FOUT{"#c62828"};

// Texts.
inline const QColor UITLEZING_BEGIN{"#ffb648"}; // a readout before the first cycle
inline const QColor KOP{"#8a8a8a"};             // "PIEK dB"
inline const QColor FASE_KOP{"#cfcfcf"};
inline const QColor ETIKET{"#dddddd"}; // "Schaal", "Ingang", check buttons
inline const QColor MERK{"#8f8f93"};
inline const QColor STATUS{"#9a9a9a"};
inline const QColor KANAAL_ACHTER{"#e8e8e8"}; // the "L" and "R" tags
inline const QColor KANAAL_TEKST{"#111111"};

// The over lamp.
inline const QColor OVER_UIT_ACHTER{"#2a1412"};
inline const QColor OVER_UIT_TEKST{"#9a9a9a"};
inline const QColor OVER_AAN_TEKST{"#ffffff"};

// Buttons and lists.
inline const QColor KNOP{"#1a1a1c"};
inline const QColor KNOP_TEKST{"#cfcfcf"};
inline const QColor KNOP_AAN{"#7a3b00"};
inline const QColor KNOP_AAN_TEKST{"#ffdcae"};
inline const QColor VELD{"#1a1a1c"}; // a check button's box

} // namespace thema
