// The audio thread: the one thread that calls PortAudio, from its start to the
// end of the process. PortAudio is not thread-safe, and on Windows its WASAPI
// host needs COM on every thread that calls it, for as long as it does; one
// long-lived thread with COM set up once meets both. Other threads hand it
// tasks, which it runs one at a time in the order given.
#pragma once

#include <functional>

namespace audiodraad {

using Taak = std::function<void()>;

// Queues `taak`; it runs after every task queued before it. Starts the thread
// on first use. Never waits.
void doe(Taak taak);

// Queues `taak` and waits at most max_wacht seconds (a negative value: as long
// as it takes) for it to have run; true when it has. On the audio thread
// itself it runs at once. A task still queued when the wait ends runs later
// all the same, so it may hold only what stays alive without the caller.
bool doe_en_wacht(Taak taak, double max_wacht);

// Whether the caller runs on the audio thread.
bool hier();

} // namespace audiodraad
