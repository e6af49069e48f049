#include "audio/opruimen.h"

#include "audio/audiodraad.h"
#include "audio/stille_uitgang.h"

namespace {

// On the audio thread. A stream that stopped by itself (an ALSA device that
// failed, a sound server that went away) holds its device until it is
// closed, and is closed like a live one. That includes a stream of
// PortAudio's JACK host API whose server died: the build mends PortAudio so
// that its stop and close no longer wait for that server.
void sluit_nu(PaStream* s, bool stoppen)
{
    if (stoppen) {
        Pa_StopStream(s);
    } else {
        Pa_AbortStream(s);
    }
    Pa_CloseStream(s);
    na_sluiten(s);
}

} // namespace

Einde ruim_op(PaStream* s, std::shared_ptr<const void> houder, bool stoppen, double max_wacht)
{
    const bool klaar =
        audiodraad::doe_en_wacht([s, houder = std::move(houder), stoppen] { sluit_nu(s, stoppen); }, max_wacht);
    return klaar ? Einde::gesloten : Einde::verlaten;
}
