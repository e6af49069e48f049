// Placeholder until the extra scales file lands.
#include "scales/extra_schalen.h"

void laad_extra_schalen() {}
