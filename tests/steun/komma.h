// The check both test mains make before the tests run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Whether the run may go on: under the Dutch locale (KORVEL_VERWACHT_KOMMA)
// the run proves nothing unless the C library really writes a decimal comma
// now; says so when it does not.
inline bool komma_zoals_verwacht()
{
    const char* verwacht = std::getenv("KORVEL_VERWACHT_KOMMA");
    if (!verwacht || !*verwacht) return true;
    char proef[8];
    std::snprintf(proef, sizeof proef, "%.1f", 1.5);
    if (std::strcmp(proef, "1,5") == 0) return true;
    std::fprintf(stderr, "the Dutch locale is not active: 1.5 prints as %s\n", proef);
    return false;
}
