# Writes schermsoorten.cpp, the list of the ways to the screen this build has
# (KORVEL_SCHERMSOORTEN, in the order they are tried); each is a Schermsoort
# of that name in its own file under src/ui/scherm/.
set(KORVEL_SCHERM_VERKLARINGEN "")
set(KORVEL_SCHERM_LIJST "")
foreach(naam ${KORVEL_SCHERMSOORTEN})
  string(APPEND KORVEL_SCHERM_VERKLARINGEN "extern const Schermsoort ${naam};\n")
  string(APPEND KORVEL_SCHERM_LIJST "&${naam}, ")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/schermsoorten.cpp CONTENT [=[
// Written by cmake/schermsoorten.cmake.
#include "ui/scherm/scherm.h"

@KORVEL_SCHERM_VERKLARINGEN@
const std::vector<const Schermsoort*>& schermsoorten()
{
    static const std::vector<const Schermsoort*> lijst{@KORVEL_SCHERM_LIJST@};
    return lijst;
}
]=] @ONLY)
