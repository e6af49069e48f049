#include "audio/audiodraad.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/platform.h"

namespace audiodraad {

namespace {

// The queue lives as long as the process: the thread is never joined, so
// that the shut-down never waits on a PortAudio call that hangs.
struct Takenrij {
    std::mutex slot;
    std::condition_variable wakker;
    std::deque<Taak> taken;
    std::thread::id id;
};

void draai(Takenrij& rij)
{
    draad_begint();
    for (;;) {
        Taak taak;
        {
            std::unique_lock slot_dicht(rij.slot);
            rij.wakker.wait(slot_dicht, [&] { return !rij.taken.empty(); });
            taak = std::move(rij.taken.front());
            rij.taken.pop_front();
        }
        taak();
        // What the task holds goes now, not when the next one comes.
        taak = nullptr;
    }
}

Takenrij& rij()
{
    static Takenrij* const r = [] {
        auto* nieuw = new Takenrij;
        std::thread draad(draai, std::ref(*nieuw));
        nieuw->id = draad.get_id();
        draad.detach();
        return nieuw;
    }();
    return *r;
}

} // namespace

void doe(Taak taak)
{
    Takenrij& r = rij();
    {
        const std::lock_guard slot_dicht(r.slot);
        r.taken.push_back(std::move(taak));
    }
    r.wakker.notify_one();
}

bool doe_en_wacht(Taak taak, double max_wacht)
{
    if (hier()) {
        taak();
        return true;
    }
    auto gedaan = std::make_shared<std::promise<void>>();
    auto klaar = gedaan->get_future();
    doe([taak = std::move(taak), gedaan] {
        taak();
        gedaan->set_value();
    });
    if (max_wacht < 0) {
        klaar.wait();
        return true;
    }
    return klaar.wait_for(std::chrono::duration<double>(max_wacht)) == std::future_status::ready;
}

bool hier() { return std::this_thread::get_id() == rij().id; }

} // namespace audiodraad
