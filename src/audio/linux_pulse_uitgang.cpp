#include "audio/linux_pulse_uitgang.h"

#include <chrono>
#include <functional>

#include <pulse/pulseaudio.h>

#include "audio/platform.h"

namespace {

// Asks the PulseAudio server one question: `vraag` starts the operation once
// the connection is ready, and its callback sets `klaar`. Gives up after
// about two seconds, or at once when no server answers; never starts one.
void vraag_server(const std::function<pa_operation*(pa_context*)>& vraag, const bool& klaar)
{
    pa_mainloop* lus = pa_mainloop_new();
    if (!lus) return;
    pa_context* ctx = pa_context_new(pa_mainloop_get_api(lus), "korvel-meter");
    if (ctx && pa_context_connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto eind = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        pa_operation* op = nullptr;
        while (!klaar && std::chrono::steady_clock::now() < eind) {
            const pa_context_state_t toestand = pa_context_get_state(ctx);
            if (!PA_CONTEXT_IS_GOOD(toestand)) break;
            if (toestand == PA_CONTEXT_READY && !op) {
                op = vraag(ctx);
                if (!op) break;
            }
            // Waits at most 100 ms, so the deadline holds for a server that never answers.
            if (pa_mainloop_prepare(lus, 100000) < 0 || pa_mainloop_poll(lus) < 0 || pa_mainloop_dispatch(lus) < 0)
                break;
        }
        if (op) {
            if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_operation_cancel(op);
            pa_operation_unref(op);
        }
        pa_context_disconnect(ctx);
    }
    if (ctx) pa_context_unref(ctx);
    pa_mainloop_free(lus);
}

struct Uitgang {
    std::optional<std::string> naam;
    bool klaar = false;
};

void server_info(pa_context*, const pa_server_info* info, void* gebruiker)
{
    auto* v = static_cast<Uitgang*>(gebruiker);
    if (info && info->default_sink_name && *info->default_sink_name) v->naam = info->default_sink_name;
    v->klaar = true;
}

struct Bronnen {
    std::map<std::string, std::string> namen;
    bool klaar = false;
};

void bron_info(pa_context*, const pa_source_info* info, int einde, void* gebruiker)
{
    auto* b = static_cast<Bronnen*>(gebruiker);
    if (einde != 0) {
        b->klaar = true;
        return;
    }
    if (info && info->name && info->description && *info->description) b->namen[info->name] = info->description;
}

} // namespace

std::optional<std::string> pulse_standaard_uitgang()
{
    Uitgang uitgang;
    vraag_server([&](pa_context* ctx) { return pa_context_get_server_info(ctx, server_info, &uitgang); },
                 uitgang.klaar);
    return uitgang.naam;
}

std::map<std::string, std::string> bronnen_op_naam()
{
    Bronnen bronnen;
    vraag_server([&](pa_context* ctx) { return pa_context_get_source_info_list(ctx, bron_info, &bronnen); },
                 bronnen.klaar);
    return bronnen.klaar ? bronnen.namen : std::map<std::string, std::string>{};
}
