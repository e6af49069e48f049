#include "jack_klant.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "audio/audiodraad.h"

// libjack takes no client open and close from two threads of a process at
// once, and the meter under test opens its own (through PortAudio) on the
// audio thread, also when it reads the input list anew after a server went
// away. The test's client opens and closes there too.
JackKlant::JackKlant(const std::string& naam, Kaal) : klantnaam(naam)
{
    audiodraad::doe_en_wacht([&] { klant = jack_client_open(naam.c_str(), JackNoStartServer, nullptr); }, -1);
    if (!klant) throw std::runtime_error("geen JACK-server voor " + naam);
    jack_on_shutdown(klant, &JackKlant::bij_einde, this);
    jack_set_xrun_callback(klant, &JackKlant::bij_xrun, this);
}

JackKlant::JackKlant(const std::string& naam) : JackKlant(naam, Kaal{})
{
    p_uit = registreer("uit", JackPortIsOutput);
    p_in = registreer("in", JackPortIsInput);
    activeer(&JackKlant::verwerk, this);
}

jack_port_t* JackKlant::registreer(const char* poort, unsigned long vlaggen)
{
    jack_port_t* p = jack_port_register(klant, poort, JACK_DEFAULT_AUDIO_TYPE, vlaggen, 0);
    // A throw here or in activeer() comes after the client's own constructor
    // ended: its destructor closes it.
    if (!p) throw std::runtime_error("JACK-client " + klantnaam + " krijgt geen poort " + poort);
    return p;
}

void JackKlant::activeer(JackProcessCallback verwerking, void* arg)
{
    jack_set_process_callback(klant, verwerking, arg);
    if (jack_activate(klant) != 0) throw std::runtime_error("JACK-client " + klantnaam + " start niet");
}

void JackKlant::stop()
{
    audiodraad::doe_en_wacht(
        [this] {
            if (!weg.load()) jack_deactivate(klant);
        },
        -1);
}

JackKlant::~JackKlant()
{
    audiodraad::doe_en_wacht(
        [this] {
            if (weg.load()) return;
            jack_deactivate(klant);
            jack_client_close(klant);
        },
        -1);
}

void JackKlant::bij_einde(void* arg) { static_cast<JackKlant*>(arg)->weg.store(true); }

int JackKlant::bij_xrun(void* arg)
{
    static_cast<JackKlant*>(arg)->xrun_teller.fetch_add(1);
    return 0;
}

std::string JackKlant::uit() const { return jack_port_name(p_uit); }
std::string JackKlant::in() const { return jack_port_name(p_in); }

bool JackKlant::verbind(const std::string& bron, const std::string& doel)
{
    const int r = jack_connect(klant, bron.c_str(), doel.c_str());
    return r == 0 || r == EEXIST;
}

bool JackKlant::ontkoppel(const std::string& bron, const std::string& doel)
{
    return jack_disconnect(klant, bron.c_str(), doel.c_str()) == 0;
}

std::vector<std::string> JackKlant::poorten(const std::string& patroon, unsigned long vlaggen) const
{
    std::vector<std::string> namen;
    if (const char** lijst = jack_get_ports(klant, patroon.c_str(), nullptr, vlaggen)) {
        for (const char** p = lijst; *p; ++p)
            namen.emplace_back(*p);
        jack_free(lijst);
    }
    return namen;
}

void JackKlant::sinus(double a, int f)
{
    hz.store(f);
    amplitude.store(a);
    nieuw.store(true);
}

std::vector<std::string> JackKlant::verbindingen(const std::string& poort) const
{
    std::vector<std::string> namen;
    const jack_port_t* p = jack_port_by_name(klant, poort.c_str());
    if (!p) return namen;
    if (const char** lijst = jack_port_get_all_connections(klant, p)) {
        for (const char** n = lijst; *n; ++n)
            namen.emplace_back(*n);
        jack_free(lijst);
    }
    return namen;
}

std::vector<std::string> JackKlant::verbonden_met(const std::string& poort) const
{
    std::vector<std::string> namen;
    for (const auto& n : verbindingen(poort))
        if (!jack_port_is_mine(klant, jack_port_by_name(klant, n.c_str()))) namen.push_back(n);
    return namen;
}

JackKlant::Meting JackKlant::meet_in()
{
    Meting m;
    m.piek = piek.exchange(0.0);
    const double som = kwadraten.exchange(0.0);
    m.frames = frames.exchange(0);
    m.rms = m.frames > 0 ? std::sqrt(som / m.frames) : 0.0;
    return m;
}

bool JackKlant::kent_klant(const std::string& naam) const
{
    char* uuid = jack_get_uuid_for_client_name(klant, naam.c_str());
    if (!uuid) return false;
    jack_free(uuid);
    return true;
}

int JackKlant::rate() const { return static_cast<int>(jack_get_sample_rate(klant)); }

int JackKlant::verwerk(jack_nframes_t n, void* arg)
{
    auto* k = static_cast<JackKlant*>(arg);
    if (k->nieuw.exchange(false)) {
        k->n = 0;
        k->sinds.store(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    }
    auto* uit = static_cast<float*>(jack_port_get_buffer(k->p_uit, n));
    const double a = k->amplitude.load();
    const long f = k->hz.load(), sr = jack_get_sample_rate(k->klant);
    for (jack_nframes_t i = 0; i < n; ++i) {
        // The product f * n stays exact, so a quarter period lands on sin = 1 exactly.
        uit[i] = static_cast<float>(a * std::sin(2.0 * std::numbers::pi * static_cast<double>(f * k->n % sr) / sr));
        k->n = (k->n + 1) % sr;
    }

    const auto* in = static_cast<const float*>(jack_port_get_buffer(k->p_in, n));
    double p = 0.0, s = 0.0;
    for (jack_nframes_t i = 0; i < n; ++i) {
        p = std::max(p, static_cast<double>(std::fabs(in[i])));
        s += static_cast<double>(in[i]) * in[i];
    }
    if (p > k->piek.load()) k->piek.store(p);
    k->kwadraten.store(k->kwadraten.load() + s);
    k->frames.fetch_add(n);
    return 0;
}
