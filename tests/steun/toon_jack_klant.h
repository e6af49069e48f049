// Small JACK clients of the tests' own, on the server named by
// JACK_DEFAULT_SERVER: a recorder of two ports and a source of a sine on two
// ports. Their process callbacks follow the audio-thread rules: no lock, no
// allocation.
#pragma once

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>

// Serves the GUI thread's events until klaar() holds or the time is up.
template <class F> bool wacht_op(F klaar, double seconden)
{
    const auto eind = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconden);
    while (!klaar()) {
        if (std::chrono::steady_clock::now() > eind) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void wacht(double seconden)
{
    wacht_op([] { return false; }, seconden);
}

class JackKlant {
public:
    explicit JackKlant(const char* naam) : client(jack_client_open(naam, JackNoStartServer, nullptr))
    {
        if (client) jack_set_xrun_callback(client, &JackKlant::bij_xrun, this);
    }
    ~JackKlant()
    {
        if (!client) return;
        jack_deactivate(client);
        jack_client_close(client);
    }
    JackKlant(const JackKlant&) = delete;
    JackKlant& operator=(const JackKlant&) = delete;

    // The ports of other clients that are connected to poort.
    std::vector<std::string> verbonden_met(const std::string& poort) const
    {
        std::vector<std::string> namen;
        jack_port_t* p = jack_port_by_name(client, poort.c_str());
        if (!p) return namen;
        const char** lijst = jack_port_get_all_connections(client, p);
        for (const char** n = lijst; n && *n; ++n) {
            if (!jack_port_is_mine(client, jack_port_by_name(client, *n))) namen.emplace_back(*n);
        }
        jack_free(lijst);
        return namen;
    }

    std::string naam(jack_port_t* p) const { return jack_port_name(p); }

    // Periods the server dropped since this client started (xruns): on a
    // loaded machine a client, the meter's included, may miss its turn, which
    // breaks the signal there through no fault of the program.
    int xruns() const { return xrun_teller.load(); }

    jack_client_t* client;

private:
    static int bij_xrun(void* klant)
    {
        static_cast<JackKlant*>(klant)->xrun_teller.fetch_add(1);
        return 0;
    }
    std::atomic<int> xrun_teller{0};
};

// Records both input ports, from begin() on, into buffers made beforehand,
// and marks where the server reported a dropped period.
class Opnemer : public JackKlant {
public:
    Opnemer(const char* naam, std::size_t frames) : JackKlant(naam), links(frames), rechts(frames), naden_(256)
    {
        if (!client) return;
        in[0] = jack_port_register(client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        in[1] = jack_port_register(client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &Opnemer::verwerk, this);
        jack_activate(client);
    }

    void begin()
    {
        pos.store(0);
        aantal_naden_.store(0);
        aan.store(true);
    }
    bool vol() const { return pos.load() == links.size(); }
    std::size_t opgenomen() const { return pos.load(); }

    // Positions in the recording of the first block that saw a new xrun
    // report. The report comes from the server's notification thread, a
    // little after the dropped period: the break lies a few periods before.
    std::vector<std::size_t> naden() const
    {
        return {naden_.begin(), naden_.begin() + static_cast<long>(aantal_naden_.load())};
    }

    jack_port_t* in[2] = {nullptr, nullptr};
    std::vector<float> links, rechts;

private:
    static int verwerk(jack_nframes_t n, void* arg)
    {
        auto* o = static_cast<Opnemer*>(arg);
        const int xruns = o->xruns();
        const bool nieuwe_xrun = xruns != o->gezien_;
        o->gezien_ = xruns;
        if (!o->aan.load()) return 0;
        const auto* l = static_cast<const float*>(jack_port_get_buffer(o->in[0], n));
        const auto* r = static_cast<const float*>(jack_port_get_buffer(o->in[1], n));
        const std::size_t p = o->pos.load();
        const std::size_t naad = o->aantal_naden_.load();
        if (nieuwe_xrun && naad < o->naden_.size() && p < o->links.size()) {
            o->naden_[naad] = p;
            o->aantal_naden_.store(naad + 1);
        }
        const std::size_t k = std::min<std::size_t>(n, o->links.size() - p);
        std::copy(l, l + k, o->links.begin() + static_cast<long>(p));
        std::copy(r, r + k, o->rechts.begin() + static_cast<long>(p));
        o->pos.store(p + k);
        return 0;
    }
    std::atomic<bool> aan{false};
    std::atomic<std::size_t> pos{0};
    std::vector<std::size_t> naden_;
    std::atomic<std::size_t> aantal_naden_{0};
    int gezien_ = 0; // xruns seen, process thread only
};

// Plays a sine of amplitude amp on uit_1 and teken times the same sine on uit_2.
class Toonbron : public JackKlant {
public:
    Toonbron(const char* naam, double hz) : JackKlant(naam), hz(hz)
    {
        if (!client) return;
        uit[0] = jack_port_register(client, "uit_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        uit[1] = jack_port_register(client, "uit_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        sr = jack_get_sample_rate(client);
        jack_set_process_callback(client, &Toonbron::verwerk, this);
        jack_activate(client);
    }

    std::atomic<double> amp{0.5};
    std::atomic<int> teken{1};
    jack_port_t* uit[2] = {nullptr, nullptr};

    // Feeds both outputs to what the server's capture ports feed: the meter's
    // capture stream, whose ports may be linked to them a moment after its
    // open returned. False when nothing listens there within `seconden`.
    bool voed_opname(double seconden = 5.0)
    {
        for (int c = 0; c < 2; ++c) {
            std::vector<std::string> invoer;
            const bool verbonden = wacht_op(
                [&] {
                    invoer = verbonden_met("system:capture_" + std::to_string(c + 1));
                    return !invoer.empty();
                },
                seconden);
            if (!verbonden) return false;
            for (const auto& p : invoer) {
                const int e = jack_connect(client, naam(uit[c]).c_str(), p.c_str());
                if (e != 0 && e != EEXIST) return false;
            }
        }
        return true;
    }

private:
    static int verwerk(jack_nframes_t n, void* arg)
    {
        auto* b = static_cast<Toonbron*>(arg);
        auto* l = static_cast<float*>(jack_port_get_buffer(b->uit[0], n));
        auto* r = static_cast<float*>(jack_port_get_buffer(b->uit[1], n));
        const double a = b->amp.load();
        const int t = b->teken.load();
        for (jack_nframes_t i = 0; i < n; ++i) {
            const auto s = static_cast<float>(a * std::sin(2.0 * std::numbers::pi * b->hz * b->frame / b->sr));
            l[i] = s;
            r[i] = static_cast<float>(t) * s;
            b->frame = (b->frame + 1) % b->sr;
        }
        return 0;
    }
    double hz;
    jack_nframes_t sr = 48000;
    jack_nframes_t frame = 0;
};
