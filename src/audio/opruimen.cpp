#include "audio/opruimen.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A stream of PortAudio's JACK host whose server died: its stop, abort, close
// and terminate never return (PortAudio 19.6), so such a stream is never
// touched again. Every other stream that stopped by itself (an ALSA device
// that failed, a PulseAudio or PipeWire server that went away) holds its
// device until it is closed, and is closed like a live one.
bool nooit_sluiten(PaStream* s, bool op_jack) { return op_jack && Pa_IsStreamActive(s) != 1; }

} // namespace

Einde ruim_op(PaStream* s, bool op_jack, std::shared_ptr<const void> houder, bool stoppen, double max_wacht)
{
    if (nooit_sluiten(s, op_jack)) {
        // Deliberately never released: the stream stays open until the process ends.
        new std::shared_ptr<const void>(std::move(houder));
        return Einde::verlaten;
    }
    // A stream that stopped by itself has nothing left to finish, and its
    // host may be as broken as the one that ended it: its close gets the
    // same bounded wait as the window's close, whatever the caller allows.
    if (Pa_IsStreamActive(s) != 1 && (max_wacht < 0 || max_wacht > SLUITEN_MAX)) max_wacht = SLUITEN_MAX;

    auto klaar = std::make_shared<std::atomic<bool>>(false);
    std::thread([s, houder, klaar, stoppen] {
        if (stoppen) {
            Pa_StopStream(s);
        } else {
            Pa_AbortStream(s);
        }
        Pa_CloseStream(s);
        klaar->store(true);
    }).detach();

    const auto begin = std::chrono::steady_clock::now();
    while (!klaar->load()) {
        if (max_wacht >= 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() > max_wacht)
            return Einde::verlaten;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Einde::gesloten;
}
