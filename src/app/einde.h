// The end the system asks for, handled as a close of the window: `einde` runs
// once on the GUI thread, then the event loop ends. On Linux on SIGTERM,
// SIGINT and SIGHUP; on Windows on Ctrl+C and Ctrl+Break, the console's close,
// log-off and shut-down (for a process that has a console; a process
// without one hears of log-off and shut-down through the toolkit's session
// end, which the window and the headless run connect as well).
#pragma once

#include <functional>

// Call once, on the GUI thread, after the application object exists.
void bij_einde(std::function<void()> einde);
