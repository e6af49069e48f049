// Ending a capture or tone stream without ever hanging the caller on a stream whose
// audio server has gone away.
#pragma once

#include <memory>

#include <portaudio.h>

enum class Einde { gesloten, verlaten };

// Seconds a close waits for a live stream to stop, so that unticking the tone
// or closing the window never hangs on a server that stopped answering.
inline constexpr double SLUITEN_MAX = 1.0;

// Stops (stoppen) or aborts the stream and then closes it, on a thread of its
// own that keeps `houder` (what the stream's callback writes) alive until the
// close has returned. Waits at most max_wacht seconds for that; a negative
// max_wacht waits as long as it takes.
//
// A stream that stopped by itself (no longer active, though nobody stopped
// it) is closed the same way, but never waited for longer than SLUITEN_MAX:
// an ALSA device that failed stays busy until its stream is closed. Only a
// stream of the JACK host API whose server dropped it is left alone: for it,
// PortAudio's stop, abort, close and terminate never return. It is never
// closed, so `houder` is kept for the rest of the run. Returns verlaten for
// it, and for a stream whose close did not return within the wait. `op_jack`
// says whether the stream runs on PortAudio's JACK host API (PortAudio has no
// call that tells it from the stream on every platform).
Einde ruim_op(PaStream* s, bool op_jack, std::shared_ptr<const void> houder, bool stoppen, double max_wacht);
