#include "app/einde.h"

// On Windows a run hears the end the system asks for through the session's
// end and its console (sessie_einde.h): log-off, shut-down, the console's
// close, Ctrl+C and Ctrl+Break. There are no signals to add here.
void bij_einde(std::function<void()>) {}
