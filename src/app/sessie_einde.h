// The end of the Windows session, and of the console a run is attached to,
// for a run that has no window of its own to hear it (--headless): a
// log-off, shut-down or restart, a closed console, Ctrl+C or Ctrl+Break
// there must do what a close does (the last log line, the report, the
// settings) before Windows ends the process. A window hears the session's
// end itself (Qt's commitDataRequest). Nothing elsewhere.
#pragma once

#include <functional>
#include <memory>

class SessieEinde {
public:
    virtual ~SessieEinde() = default;
};

// From now on, until the result is destroyed, `sluit` runs once on the
// calling thread (the GUI thread, whose event loop must run) when the
// session or the console ends; the end waits for it. Null elsewhere, and
// when Windows refuses the hidden window that hears the session's end.
std::unique_ptr<SessieEinde> bij_sessie_einde(std::function<void()> sluit);
