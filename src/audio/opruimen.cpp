#include "audio/opruimen.h"

#include <atomic>

#include "audio/audiodraad.h"
#include "audio/stille_uitgang.h"

namespace {

// A stream of PortAudio's JACK host whose server died: its stop, abort, close
// and terminate never return (PortAudio 19.6), so such a stream is never
// touched again. Every other stream that stopped by itself (an ALSA device
// that failed, a PulseAudio or PipeWire server that went away) holds its
// device until it is closed, and is closed like a live one.
bool nooit_sluiten(PaStream* s, bool op_jack) { return op_jack && Pa_IsStreamActive(s) != 1; }

// On the audio thread.
Einde sluit_nu(PaStream* s, bool op_jack, const std::shared_ptr<const void>& houder, bool stoppen)
{
    if (nooit_sluiten(s, op_jack)) {
        // Deliberately never released: the stream stays open until the process ends.
        new std::shared_ptr<const void>(houder);
        return Einde::verlaten;
    }
    if (stoppen) {
        Pa_StopStream(s);
    } else {
        Pa_AbortStream(s);
    }
    Pa_CloseStream(s);
    na_sluiten(s);
    return Einde::gesloten;
}

} // namespace

Einde ruim_op(PaStream* s, bool op_jack, std::shared_ptr<const void> houder, bool stoppen, double max_wacht)
{
    auto einde = std::make_shared<std::atomic<Einde>>(Einde::verlaten);
    const bool klaar = audiodraad::doe_en_wacht([s, op_jack, houder = std::move(houder), stoppen,
                                                 einde] { einde->store(sluit_nu(s, op_jack, houder, stoppen)); },
                                                max_wacht);
    return klaar ? einde->load() : Einde::verlaten;
}
