#include "audio/opruimen.h"

#include <atomic>
#include <chrono>
#include <thread>

Einde ruim_op(PaStream* s, std::shared_ptr<const void> houder, bool stoppen, double max_wacht)
{
    if (Pa_IsStreamActive(s) != 1) {
        // Deliberately never released: the stream stays open until the process ends.
        new std::shared_ptr<const void>(std::move(houder));
        return Einde::verlaten;
    }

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
