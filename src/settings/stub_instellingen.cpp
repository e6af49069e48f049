// Placeholder until the settings file lands.
#include "meter.h"

Json Meter::laad_instellingen() { return Json::object(); }
void Meter::bewaar_instellingen() {}
void Meter::herstel_venster() {}
