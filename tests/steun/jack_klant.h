// A JACK client of the tests' own: plays an exact sine on its port "uit" and
// measures what reaches its port "in". It joins the server named by
// JACK_DEFAULT_SERVER. Clients with ports and a process callback of their own
// (steun/jack_spelers.h) build on it, so that every client of the tests opens
// and closes where the meter's own do.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <jack/jack.h>

class JackKlant {
public:
    explicit JackKlant(const std::string& naam); // throws std::runtime_error when no server answers
    virtual ~JackKlant();
    JackKlant(const JackKlant&) = delete;
    JackKlant& operator=(const JackKlant&) = delete;

    std::string uit() const; // full name of the output port
    std::string in() const;  // full name of the input port
    bool verbind(const std::string& bron, const std::string& doel);
    bool ontkoppel(const std::string& bron, const std::string& doel);
    // Full names of the ports whose names match the regular expression.
    std::vector<std::string> poorten(const std::string& patroon, unsigned long vlaggen = 0) const;
    // Full names of the ports connected to this one.
    std::vector<std::string> verbindingen(const std::string& poort) const;
    // Full names of the ports of other clients connected to this one.
    std::vector<std::string> verbonden_met(const std::string& poort) const;

    // From the next block on, "uit" carries amplitude * sin(2 pi hz n / rate) for
    // frames n = 0, 1, ...; 0 is silence. A whole hz puts samples on the exact
    // peaks whenever the rate is a multiple of 4 hz.
    void sinus(double amplitude, int hz = 1000);
    // Monotonic time in seconds of the first block that carried the last sinus() change.
    double sinus_sinds() const { return sinds.load(); }

    struct Meting {
        double piek = 0.0;
        double rms = 0.0;
        long frames = 0;
    };
    // What arrived on "in" since the previous call.
    Meting meet_in();

    int rate() const;

    // Whether the server has a client of that name, from its own list (a
    // client without ports counts too).
    bool kent_klant(const std::string& naam) const;

    // Periods the server dropped since this client started (xruns): on a
    // loaded machine a client, the meter's included, may miss its turn, which
    // breaks the signal there through no fault of the program.
    int xruns() const { return xrun_teller.load(); }

protected:
    // A client with no ports yet: the derived client registers its own and
    // then calls activeer(), once its own members are made.
    struct Kaal {};
    JackKlant(const std::string& naam, Kaal);
    jack_port_t* registreer(const char* poort, unsigned long vlaggen); // throws when refused
    void activeer(JackProcessCallback verwerk, void* arg);             // throws when refused
    // Ends the process callback; a derived client calls it before its own
    // members go.
    void stop();
    std::string klantnaam;

private:
    static int verwerk(jack_nframes_t n, void* arg);
    static void bij_einde(void* arg);
    static int bij_xrun(void* arg);
    jack_client_t* klant = nullptr;
    std::atomic<int> xrun_teller{0};
    // The server went away: libjack frees such a client itself once the
    // process opens another, so it is never touched again.
    std::atomic<bool> weg{false};
    jack_port_t* p_uit = nullptr;
    jack_port_t* p_in = nullptr;
    std::atomic<double> amplitude{0.0};
    std::atomic<int> hz{1000};
    std::atomic<bool> nieuw{false};
    std::atomic<double> sinds{0.0};
    long n = 0; // frame counter, process thread only
    std::atomic<double> piek{0.0};
    std::atomic<double> kwadraten{0.0};
    std::atomic<long> frames{0};
};
