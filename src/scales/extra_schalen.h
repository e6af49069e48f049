// The extra scales file "schalen.json".
#pragma once

// Merges the scales of "schalen.json" into SCHALEN; never fails outward.
void laad_extra_schalen();
