#include "audio/linux_pulse_uitgang.h"

#include <chrono>
#include <functional>
#include <string_view>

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

struct Bron {
    std::optional<std::string> naam;
    bool klaar = false;
};

void standaard_bron(pa_context*, const pa_server_info* info, void* gebruiker)
{
    auto* b = static_cast<Bron*>(gebruiker);
    if (info && info->default_source_name && *info->default_source_name) b->naam = info->default_source_name;
    b->klaar = true;
}

struct Server {
    std::optional<Geluidsserver> server;
    bool klaar = false;
};

void server_stand(pa_context*, const pa_server_info* info, void* gebruiker)
{
    auto* s = static_cast<Server*>(gebruiker);
    if (info && pa_sample_spec_valid(&info->sample_spec)) {
        // PipeWire's answers "PulseAudio (on PipeWire 0.3.65)", its rate is the graph's.
        const std::string_view naam = info->server_name ? info->server_name : "";
        s->server = Geluidsserver{static_cast<int>(info->sample_spec.rate), naam.find("PipeWire") != naam.npos};
    }
    s->klaar = true;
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

Kanaalrol rol_van(pa_channel_position_t plek)
{
    switch (plek) {
    case PA_CHANNEL_POSITION_MONO:
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_CENTER:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
        return Kanaalrol::voor;
    case PA_CHANNEL_POSITION_REAR_CENTER:
        return Kanaalrol::achtermidden;
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
        return Kanaalrol::achter;
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
        return Kanaalrol::zij;
    case PA_CHANNEL_POSITION_LFE:
        return Kanaalrol::lfe;
    default:
        return Kanaalrol::buiten;
    }
}

struct Indeling {
    Kanaalindeling rollen;
    bool klaar = false;
};

void bron_kaart(pa_context*, const pa_source_info* info, int einde, void* gebruiker)
{
    auto* i = static_cast<Indeling*>(gebruiker);
    if (einde != 0) {
        i->klaar = true;
        return;
    }
    if (!info) return;
    for (unsigned c = 0; c < info->channel_map.channels; ++c)
        i->rollen.push_back(rol_van(info->channel_map.map[c]));
}

} // namespace

Kanaalindeling pulse_bron_indeling(const std::string& naam)
{
    Indeling indeling;
    vraag_server(
        [&](pa_context* ctx) { return pa_context_get_source_info_by_name(ctx, naam.c_str(), bron_kaart, &indeling); },
        indeling.klaar);
    return indeling.klaar ? indeling.rollen : Kanaalindeling{};
}

Kanaalindeling deur_bron_indeling(bool uitgang)
{
    if (uitgang) {
        const auto sink = pulse_standaard_uitgang();
        return sink ? pulse_bron_indeling(*sink + ".monitor") : Kanaalindeling{};
    }
    Bron bron;
    vraag_server([&](pa_context* ctx) { return pa_context_get_server_info(ctx, standaard_bron, &bron); }, bron.klaar);
    return bron.naam ? pulse_bron_indeling(*bron.naam) : Kanaalindeling{};
}

std::optional<std::string> pulse_standaard_uitgang()
{
    Uitgang uitgang;
    vraag_server([&](pa_context* ctx) { return pa_context_get_server_info(ctx, server_info, &uitgang); },
                 uitgang.klaar);
    return uitgang.naam;
}

std::optional<Geluidsserver> vraag_geluidsserver()
{
    Server s;
    vraag_server([&](pa_context* ctx) { return pa_context_get_server_info(ctx, server_stand, &s); }, s.klaar);
    return s.server;
}

std::map<std::string, std::string> bronnen_op_naam()
{
    Bronnen bronnen;
    vraag_server([&](pa_context* ctx) { return pa_context_get_source_info_list(ctx, bron_info, &bronnen); },
                 bronnen.klaar);
    return bronnen.klaar ? bronnen.namen : std::map<std::string, std::string>{};
}
