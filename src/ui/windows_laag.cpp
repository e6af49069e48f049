// Windows has no layers: its widgets paint as usual.
#include "ui/laag.h"

bool lagen_mogelijk() { return false; }

std::unique_ptr<Laag> maak_laag(QWidget*, Laag::Tekenaar) { return nullptr; }
