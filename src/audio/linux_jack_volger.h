// Loopback on JACK: a JACK client of the program's own that keeps the meter's
// capture ports fed by whatever feeds the first two playback ports, and by
// nothing else. Connections made or broken elsewhere are followed as they
// happen, and a restarted server is joined again.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>

class JackVolger {
public:
    // Joins the running JACK server (never starts one); null when none answers.
    static std::unique_ptr<JackVolger> start();
    ~JackVolger();
    JackVolger(const JackVolger&) = delete;
    JackVolger& operator=(const JackVolger&) = delete;

    // Whether the follower is at work. After its server went away it first
    // tries to join the server running now (a restarted one), so a capture
    // stream opened on that server is followed again. Called right after a
    // capture stream opened, on the thread that opens and closes streams.
    // Not for the audio callback: it may wait for the server.
    bool actief();

private:
    JackVolger(jack_client_t* klant, std::string pa_klant);
    void meld_aan();  // with `slot` held
    bool sluit_aan(); // with `slot` held
    void ken_pa_klant(); // with `slot` held
    bool van_ons(const std::string& poort) const;
    static void bij_verbinding(jack_port_id_t, jack_port_id_t, int, void* volger);
    static void bij_poort(jack_port_id_t, int, void* volger);
    static void bij_einde(void* volger);
    void volg(); // the follower's own thread
    void zet_gelijk();
    // The meter's capture ports: the input ports of this process's clients
    // that capture, in the order they were made.
    std::vector<std::string> meterpoorten() const;
    std::vector<std::string> voeders(const std::string& poort) const;

    jack_client_t* klant;
    std::string pa_klant;  // PortAudio's JACK client; held by `slot`
    std::string alsa_merk; // in the name of ALSA's capture client: ".C.{pid}"
    // JACK's notification thread only counts changes: connecting there is not
    // allowed, so the follower's thread does it.
    std::atomic<unsigned> wijzigingen{0};
    std::atomic<bool> stoppen{false};
    std::atomic<bool> weg{false};
    // Held while the client is used or replaced: by the follower's thread
    // while it connects, by actief() while it joins a restarted server.
    std::mutex slot;
    std::thread draad;
};
