#include "audio/linux_pulse_uitgang.h"

#include <chrono>

#include <pulse/pulseaudio.h>

namespace {

struct Vraag {
    std::optional<std::string> uitgang;
    bool klaar = false;
};

void server_info(pa_context*, const pa_server_info* info, void* gebruiker)
{
    auto* v = static_cast<Vraag*>(gebruiker);
    if (info && info->default_sink_name && *info->default_sink_name) v->uitgang = info->default_sink_name;
    v->klaar = true;
}

} // namespace

std::optional<std::string> pulse_standaard_uitgang()
{
    pa_mainloop* lus = pa_mainloop_new();
    if (!lus) return std::nullopt;
    pa_context* ctx = pa_context_new(pa_mainloop_get_api(lus), "korvel-meter");
    Vraag vraag;
    if (ctx && pa_context_connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto eind = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        pa_operation* op = nullptr;
        while (!vraag.klaar && std::chrono::steady_clock::now() < eind) {
            const pa_context_state_t toestand = pa_context_get_state(ctx);
            if (!PA_CONTEXT_IS_GOOD(toestand)) break;
            if (toestand == PA_CONTEXT_READY && !op) {
                op = pa_context_get_server_info(ctx, server_info, &vraag);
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
    return vraag.uitgang;
}
