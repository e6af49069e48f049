#include "audio/linux_jack_volger.h"

#include <algorithm>
#include <pthread.h>
#include <unistd.h>

#include <pa_jack.h>

namespace {

// JACK hands out name lists that the caller frees.
std::vector<std::string> namen(const char** lijst)
{
    std::vector<std::string> uit;
    if (!lijst) return uit;
    for (const char** p = lijst; *p; ++p)
        uit.emplace_back(*p);
    jack_free(lijst);
    return uit;
}

} // namespace

std::unique_ptr<JackVolger> JackVolger::start()
{
    jack_status_t status{};
    jack_client_t* klant = jack_client_open("korvel-volger", JackNoStartServer, &status);
    if (!klant) return nullptr;
    // The name PortAudio's client asks for ("PortAudio"); ken_pa_klant takes
    // the one it got once its stream is open.
    const char* pa_naam = nullptr;
    if (PaJack_GetClientName(&pa_naam) != paNoError || !pa_naam) pa_naam = "";
    return std::unique_ptr<JackVolger>(new JackVolger(klant, pa_naam));
}

JackVolger::JackVolger(jack_client_t* k, std::string pa)
    : klant(k), pa_klant(std::move(pa)), alsa_merk(".C." + std::to_string(getpid()))
{
    {
        const std::lock_guard slot_dicht(slot);
        meld_aan();
    }
    draad = std::thread([this] {
        pthread_setname_np(pthread_self(), "jack-volger");
        volg();
    });
}

JackVolger::~JackVolger()
{
    stoppen.store(true);
    wijzigingen.fetch_add(1);
    wijzigingen.notify_one();
    draad.join();
    // A client whose server died is left as it is: closing it may not return.
    if (!weg.load()) jack_client_close(klant);
}

void JackVolger::meld_aan()
{
    jack_set_port_connect_callback(klant, &JackVolger::bij_verbinding, this);
    jack_set_port_registration_callback(klant, &JackVolger::bij_poort, this);
    jack_on_shutdown(klant, &JackVolger::bij_einde, this);
    weg.store(jack_activate(klant) != 0);
}

// The client of the server that went away is not closed: libjack frees it
// itself when the next client of the process opens.
bool JackVolger::sluit_aan()
{
    jack_status_t status{};
    jack_client_t* nieuw = jack_client_open("korvel-volger", JackNoStartServer, &status);
    if (!nieuw) return false;
    klant = nieuw;
    meld_aan();
    if (weg.load()) {
        jack_client_close(klant);
        return false;
    }
    // The follower's thread brings the connections in line.
    bij_verbinding(0, 0, 0, this);
    return true;
}

bool JackVolger::actief()
{
    const std::lock_guard slot_dicht(slot);
    ken_pa_klant();
    return !weg.load() || sluit_aan();
}

// PortAudio's JACK client exists only while its stream is open, and JACK
// numbers its name when another program's PortAudio has it: the name counts
// as it is once the stream is open.
void JackVolger::ken_pa_klant()
{
    const char* naam = nullptr;
    if (PaJack_GetClientName(&naam) != paNoError || !naam || pa_klant == naam) return;
    pa_klant = naam;
    bij_verbinding(0, 0, 0, this);
}

void JackVolger::bij_verbinding(jack_port_id_t, jack_port_id_t, int, void* volger)
{
    auto* v = static_cast<JackVolger*>(volger);
    v->wijzigingen.fetch_add(1);
    v->wijzigingen.notify_one();
}

void JackVolger::bij_poort(jack_port_id_t, int, void* volger) { bij_verbinding(0, 0, 0, volger); }

void JackVolger::bij_einde(void* volger)
{
    auto* v = static_cast<JackVolger*>(volger);
    v->weg.store(true);
    bij_verbinding(0, 0, 0, volger);
}

void JackVolger::volg()
{
    while (!stoppen.load()) {
        const unsigned gezien = wijzigingen.load();
        {
            const std::lock_guard slot_dicht(slot);
            if (!weg.load()) zet_gelijk();
        }
        wijzigingen.wait(gezien);
    }
}

std::vector<std::string> JackVolger::meterpoorten() const
{
    std::vector<std::string> uit;
    for (const std::string& p : namen(jack_get_ports(klant, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput)))
        if (van_ons(p)) uit.push_back(p);
    return uit;
}

bool JackVolger::van_ons(const std::string& poort) const
{
    const std::string naam = poort.substr(0, poort.find(':'));
    if (!pa_klant.empty() && naam == pa_klant) return true;
    // ALSA's jack plugin names its capture client "{program}.C.{pid}.{n}", cut
    // to JACK's longest client name: a long program name may lose the ".{n}".
    const auto plek = naam.find(alsa_merk);
    const auto na = plek == std::string::npos ? plek : plek + alsa_merk.size();
    return na != std::string::npos && (na == naam.size() || naam[na] == '.');
}

std::vector<std::string> JackVolger::voeders(const std::string& poort) const
{
    const jack_port_t* p = jack_port_by_name(klant, poort.c_str());
    return p ? namen(jack_port_get_all_connections(klant, p)) : std::vector<std::string>{};
}

void JackVolger::zet_gelijk()
{
    const auto afspeel =
        namen(jack_get_ports(klant, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput));
    const auto meter = meterpoorten();
    if (afspeel.empty() || meter.empty()) return;
    const std::size_t links = 0, rechts = std::min<std::size_t>(1, afspeel.size() - 1);
    for (std::size_t k = 0; k < meter.size(); ++k) {
        // One capture port takes both sides; of two, each takes its own.
        std::vector<std::string> gewenst;
        for (const std::size_t a :
             meter.size() == 1 ? std::vector{links, rechts} : std::vector{k == 0 ? links : rechts}) {
            for (const auto& v : voeders(afspeel[a]))
                if (std::find(gewenst.begin(), gewenst.end(), v) == gewenst.end()) gewenst.push_back(v);
        }
        const auto huidig = voeders(meter[k]);
        for (const auto& h : huidig)
            if (std::find(gewenst.begin(), gewenst.end(), h) == gewenst.end())
                jack_disconnect(klant, h.c_str(), meter[k].c_str());
        for (const auto& g : gewenst)
            if (std::find(huidig.begin(), huidig.end(), g) == huidig.end())
                jack_connect(klant, g.c_str(), meter[k].c_str());
    }
}
