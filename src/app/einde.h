// The end the system asks for by a signal, handled as a close of the window:
// `einde` runs once on the GUI thread, then the event loop ends. On Linux on
// SIGTERM, SIGINT and SIGHUP. On Windows a run hears its end through the
// session's end instead (sessie_einde.h, and the toolkit's commitDataRequest
// for a window).
#pragma once

#include <functional>

// Call once, on the GUI thread, after the application object exists.
void bij_einde(std::function<void()> einde);
