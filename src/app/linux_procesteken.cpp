#include "app/procesteken.h"

// Linux has no installer to tell, and no timer throttling to opt out of.
Procesteken::Procesteken() = default;

Procesteken::~Procesteken() = default;
