// Two JACK clients of the tests' own, built on JackKlant: a recorder of two
// ports and a source of a sine on two ports. Their process callbacks follow
// the audio-thread rules: no lock, no allocation.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "jack_klant.h"
#include "steun/wacht.h"

// Records both input ports "in_1" and "in_2", from begin() on, into buffers
// made beforehand, and marks where the server reported a dropped period.
class Opnemer : public JackKlant {
public:
    Opnemer(const std::string& naam, std::size_t frames)
        : JackKlant(naam, Kaal{}), links(frames), rechts(frames), naden_(256)
    {
        in[0] = registreer("in_1", JackPortIsInput);
        in[1] = registreer("in_2", JackPortIsInput);
        activeer(&Opnemer::verwerk, this);
    }
    ~Opnemer() override { stop(); }
    Opnemer(const Opnemer&) = delete;
    Opnemer& operator=(const Opnemer&) = delete;

    void begin()
    {
        pos.store(0);
        aantal_naden_.store(0);
        aan.store(true);
    }
    bool vol() const { return pos.load() == links.size(); }
    std::size_t opgenomen() const { return pos.load(); }
    // Full name of input c (0 or 1).
    std::string ingang(int c) const { return jack_port_name(in[c]); }

    // Positions in the recording of the first block that saw a new xrun
    // report. The report comes from the server's notification thread, a
    // little after the dropped period: the break lies a few periods before.
    std::vector<std::size_t> naden() const
    {
        return {naden_.begin(), naden_.begin() + static_cast<long>(aantal_naden_.load())};
    }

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
    jack_port_t* in[2] = {nullptr, nullptr};
    std::atomic<bool> aan{false};
    std::atomic<std::size_t> pos{0};
    std::vector<std::size_t> naden_;
    std::atomic<std::size_t> aantal_naden_{0};
    int gezien_ = 0; // xruns seen, process thread only
};

// Plays a sine of amplitude amp on "uit_1" and teken times the same sine on
// "uit_2".
class Toonbron : public JackKlant {
public:
    Toonbron(const std::string& naam, double hz) : JackKlant(naam, Kaal{}), hz(hz)
    {
        uit[0] = registreer("uit_1", JackPortIsOutput);
        uit[1] = registreer("uit_2", JackPortIsOutput);
        sr = static_cast<jack_nframes_t>(rate());
        activeer(&Toonbron::verwerk, this);
    }
    ~Toonbron() override { stop(); }
    Toonbron(const Toonbron&) = delete;
    Toonbron& operator=(const Toonbron&) = delete;

    std::atomic<double> amp{0.5};
    std::atomic<int> teken{1};

    // Full name of output c (0 or 1).
    std::string uitgang(int c) const { return jack_port_name(uit[c]); }

    // Feeds both outputs to what the server's capture ports feed: the meter's
    // capture stream, whose ports may be linked to them a moment after its
    // open returned. False when nothing listens there within `seconden`.
    bool voed_opname(double seconden = 5.0)
    {
        for (int c = 0; c < 2; ++c) {
            std::vector<std::string> invoer;
            const bool verbonden = wacht_tot(
                [&] {
                    invoer = verbonden_met("system:capture_" + std::to_string(c + 1));
                    return !invoer.empty();
                },
                seconden);
            if (!verbonden) return false;
            for (const auto& p : invoer)
                if (!verbind(uitgang(c), p)) return false;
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
    jack_port_t* uit[2] = {nullptr, nullptr};
    double hz;
    jack_nframes_t sr = 48000;
    jack_nframes_t frame = 0;
};
