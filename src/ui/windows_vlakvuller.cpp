// Windows has no filler: its widgets paint as usual.
#include "ui/vlakvuller.h"

bool vlakvullers_mogelijk() { return false; }

std::unique_ptr<Vlakvuller> maak_vlakvuller(QWidget*) { return nullptr; }
