// The device watch on Linux. Two sources, neither of them polled:
//  - the PulseAudio server (also PipeWire's): a subscription to its sinks,
//    sources and server record on libpulse's threaded main loop. A sink or
//    source that comes or goes changes the list; a new default sink changes
//    what --loopback measures. A server that goes away changes the list, and
//    libpulse waits for it to come back (through D-Bus, where the server
//    announces itself) without waking meanwhile.
//  - the servers' sockets (JACK's in /dev/shm, PipeWire's and PulseAudio's
//    in XDG_RUNTIME_DIR): inotify tells when one appears or goes, so that a
//    server that starts after the meter is found; the watch's thread sleeps
//    in poll() in between.
#include "audio/platform.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using Melder = std::function<void(Apparaatwijziging)>;

// The PulseAudio side. Every callback runs on libpulse's own thread.
class Pulsewacht {
public:
    explicit Pulsewacht(Melder m) : gemeld(std::move(m))
    {
        lus = pa_threaded_mainloop_new();
        if (!lus) return;
        // Named, so that a look at the process's threads tells whose it is.
        pa_threaded_mainloop_set_name(lus, "pulse-wacht");
        pa_threaded_mainloop_lock(lus);
        verbind();
        pa_threaded_mainloop_unlock(lus);
        if (pa_threaded_mainloop_start(lus) < 0) {
            laat_los();
            pa_threaded_mainloop_free(lus);
            lus = nullptr;
        }
    }

    ~Pulsewacht()
    {
        if (!lus) return;
        // Stops and joins libpulse's thread: no callback runs after this.
        pa_threaded_mainloop_stop(lus);
        laat_los();
        pa_threaded_mainloop_free(lus);
    }

    Pulsewacht(const Pulsewacht&) = delete;
    Pulsewacht& operator=(const Pulsewacht&) = delete;

    // A PulseAudio-speaking server's socket appeared: a context that is not
    // connected tries now, instead of waiting for an announcement.
    void server_verschenen()
    {
        if (!lus) return;
        pa_threaded_mainloop_lock(lus);
        if (!verbonden) {
            laat_los();
            verbind();
        }
        pa_threaded_mainloop_unlock(lus);
    }

private:
    // With the main loop's lock held, or before its thread runs.
    void verbind()
    {
        ctx = pa_context_new(pa_threaded_mainloop_get_api(lus), "korvel-meter apparatenwacht");
        if (!ctx) return;
        pa_context_set_state_callback(ctx, &Pulsewacht::bij_toestand, this);
        pa_context_set_subscribe_callback(ctx, &Pulsewacht::bij_gebeurtenis, this);
        // NOFAIL: with no server yet, the context waits for one to announce
        // itself on the session bus. Without a session bus it would try to
        // start one, so then it does not wait. Never starts a sound server.
        const bool wachten = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
        const auto vlaggen =
            static_cast<pa_context_flags_t>(PA_CONTEXT_NOAUTOSPAWN | (wachten ? PA_CONTEXT_NOFAIL : 0));
        if (pa_context_connect(ctx, nullptr, vlaggen, nullptr) < 0) laat_los();
    }

    void laat_los()
    {
        if (!ctx) return;
        pa_context_set_state_callback(ctx, nullptr, nullptr);
        pa_context_set_subscribe_callback(ctx, nullptr, nullptr);
        pa_context_disconnect(ctx);
        pa_context_unref(ctx);
        ctx = nullptr;
        verbonden = false;
    }

    static void bij_toestand(pa_context* c, void* zelf)
    {
        auto* w = static_cast<Pulsewacht*>(zelf);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY: {
            const auto soorten = static_cast<pa_subscription_mask_t>(
                PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
            if (pa_operation* op = pa_context_subscribe(c, soorten, nullptr, nullptr)) pa_operation_unref(op);
            w->vraag_standaard();
            // A server that came back (or came after the start) brings devices.
            if (w->eerder_verbonden) w->gemeld(Apparaatwijziging::lijst);
            w->eerder_verbonden = true;
            w->verbonden = true;
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            // The server went away, and its devices with it: a new context
            // waits for the next server. A context that never got through
            // (no server and no D-Bus to wait on) is not tried again, so a
            // failing connect never turns into a loop.
            const bool weg = w->verbonden;
            w->laat_los();
            if (!weg) break;
            w->gemeld(Apparaatwijziging::lijst);
            w->verbind();
            break;
        }
        default:
            break;
        }
    }

    static void bij_gebeurtenis(pa_context*, pa_subscription_event_type_t soort, uint32_t, void* zelf)
    {
        auto* w = static_cast<Pulsewacht*>(zelf);
        const auto wat = soort & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto hoe = soort & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (wat == PA_SUBSCRIPTION_EVENT_SERVER) {
            w->vraag_standaard();
            return;
        }
        // A change of volume or state is no change of the list.
        if ((wat == PA_SUBSCRIPTION_EVENT_SINK || wat == PA_SUBSCRIPTION_EVENT_SOURCE) &&
            (hoe == PA_SUBSCRIPTION_EVENT_NEW || hoe == PA_SUBSCRIPTION_EVENT_REMOVE))
            w->gemeld(Apparaatwijziging::lijst);
    }

    void vraag_standaard()
    {
        if (pa_operation* op = pa_context_get_server_info(ctx, &Pulsewacht::bij_server, this)) pa_operation_unref(op);
    }

    static void bij_server(pa_context*, const pa_server_info* info, void* zelf)
    {
        auto* w = static_cast<Pulsewacht*>(zelf);
        if (!info) return;
        const std::string nu = info->default_sink_name ? info->default_sink_name : "";
        // The first answer only says where we start.
        const bool anders = w->standaard_bekend && nu != w->standaard_uitgang;
        w->standaard_uitgang = nu;
        w->standaard_bekend = true;
        if (anders) w->gemeld(Apparaatwijziging::standaarduitgang);
    }

    Melder gemeld;
    pa_threaded_mainloop* lus = nullptr;
    pa_context* ctx = nullptr;
    bool eerder_verbonden = false; // some context of this watch reached a server
    bool verbonden = false;        // the present one did
    bool standaard_bekend = false;
    std::string standaard_uitgang;
};

// The servers' sockets, through inotify: JACK 2 keeps its server's socket in
// /dev/shm, named after the server (JACK_DEFAULT_SERVER, else "default") and
// the user; PipeWire its own and PulseAudio's (also pipewire-pulse's) in
// XDG_RUNTIME_DIR, the latter in a folder "pulse" that may come only with the
// server. A socket that appears or goes changes the list; one of a
// PulseAudio-speaking server that appears also wakes the PulseAudio side,
// whose context may be waiting for an announcement on the session bus that
// PipeWire's server never makes. The thread sleeps in poll() in between.
class Socketwacht {
public:
    Socketwacht(Melder m, std::function<void()> server_verschenen)
        : gemeld(std::move(m)), pulse_verschenen(std::move(server_verschenen))
    {
        const char* server = std::getenv("JACK_DEFAULT_SERVER");
        jack_socket =
            "jack_" + std::string(server && *server ? server : "default") + "_" + std::to_string(getuid()) + "_0";
        inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        stop = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (inotify < 0 || stop < 0) return;
        shm = inotify_add_watch(inotify, "/dev/shm", SOORTEN);
        if (const char* map = std::getenv("XDG_RUNTIME_DIR"); map && *map) {
            runtime = map;
            looptijd = inotify_add_watch(inotify, map, SOORTEN);
            volg_pulsemap();
        }
        if (shm < 0 && looptijd < 0) return;
        draad = std::thread([this] {
            pthread_setname_np(pthread_self(), "socket-wacht");
            wacht();
        });
    }

    ~Socketwacht()
    {
        if (draad.joinable()) {
            const std::uint64_t een = 1;
            if (write(stop, &een, sizeof een) < 0) {
                // An eventfd write fails only on overflow; the thread has been woken already.
            }
            draad.join();
        }
        if (inotify >= 0) close(inotify);
        if (stop >= 0) close(stop);
    }

    Socketwacht(const Socketwacht&) = delete;
    Socketwacht& operator=(const Socketwacht&) = delete;

private:
    static constexpr std::uint32_t SOORTEN = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

    // The folder of PulseAudio's socket, once it exists.
    void volg_pulsemap()
    {
        if (pulsemap < 0 && !runtime.empty())
            pulsemap = inotify_add_watch(inotify, (runtime + "/pulse").c_str(), SOORTEN);
    }

    void wacht()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{inotify, POLLIN, 0}, {stop, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            bool geraakt = false;
            bool pulse_kwam = false;
            for (;;) {
                const ssize_t n = read(inotify, buffer, sizeof buffer);
                if (n <= 0) break;
                for (ssize_t i = 0; i < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
                    i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                    if (e->len == 0) continue;
                    const std::string naam = e->name;
                    const bool komt = (e->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
                    if (e->wd == shm && naam == jack_socket) geraakt = true;
                    if (e->wd == looptijd && naam == "pulse") {
                        if (e->mask & IN_DELETE) pulsemap = -1;
                        volg_pulsemap();
                    }
                    if ((e->wd == looptijd && naam == "pipewire-0") || (e->wd == pulsemap && naam == "native")) {
                        geraakt = true;
                        pulse_kwam = pulse_kwam || komt;
                    }
                }
            }
            if (pulse_kwam) pulse_verschenen();
            if (geraakt) gemeld(Apparaatwijziging::lijst);
        }
    }

    Melder gemeld;
    std::function<void()> pulse_verschenen;
    std::string jack_socket;
    std::string runtime;
    int inotify = -1;
    int stop = -1;
    int shm = -1;      // watch of /dev/shm
    int looptijd = -1; // of XDG_RUNTIME_DIR
    int pulsemap = -1; // of XDG_RUNTIME_DIR/pulse
    std::thread draad;
};

class LinuxApparatenwacht : public Apparatenwacht {
public:
    explicit LinuxApparatenwacht(const Melder& gemeld)
        : pulse(gemeld), sockets(gemeld, [this] { pulse.server_verschenen(); })
    {
    }

private:
    Pulsewacht pulse;
    Socketwacht sockets;
};

} // namespace

std::unique_ptr<Apparatenwacht> bewaak_apparaten(std::function<void(Apparaatwijziging)> gemeld)
{
    return std::make_unique<LinuxApparatenwacht>(gemeld);
}
