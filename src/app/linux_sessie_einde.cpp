#include "app/sessie_einde.h"

// Nothing here: on Linux a session's end reaches a run as a signal (SIGTERM,
// SIGHUP), and the window hears it through Qt's session management.
std::unique_ptr<SessieEinde> bij_sessie_einde(std::function<void()>) { return nullptr; }
