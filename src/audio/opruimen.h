// Ending a capture or tone stream on the audio thread without ever hanging
// another caller on a stream whose audio server has gone away.
#pragma once

#include <memory>

#include <portaudio.h>

enum class Einde { gesloten, verlaten };

// Seconds a close waits for a live stream to stop, so that unticking the tone
// or closing the window never hangs on a server that stopped answering.
inline constexpr double SLUITEN_MAX = 1.0;

// Stops (stoppen) or aborts the stream and then closes it, and after it the
// silence that played beside it (stille_uitgang.h), on the audio thread
// (audiodraad.h), which keeps `houder` (what the stream's callback writes)
// alive until the close has returned. Waits at most max_wacht seconds for
// that; a negative max_wacht waits as long as it takes. Called on the audio
// thread itself, it closes at once, whatever max_wacht says.
//
// Returns verlaten for a stream whose close did not end within the wait (a
// frozen server); the close still happens, once the audio thread gets to it.
Einde ruim_op(PaStream* s, std::shared_ptr<const void> houder, bool stoppen, double max_wacht);
