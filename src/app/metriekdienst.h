// Metriekdienst: the metrics endpoint. It listens on an address of its own and
// serves, on threads of its own, GET /metrics (the page of the last figures
// handed to it), a short page at / that links there, 404 for any other path
// and 405 for a method other than GET or HEAD. The display cycle hands it its
// figures with zet(), a copy under a short lock; serving never waits for the
// cycle, and the cycle never waits for a client. One thread serves every
// connection, each as far as its bytes have come: a whole request must
// arrive within a short time, its head is limited in size and in lines, and
// at most a few dozen connections are held at once (further ones wait in the
// system's queue). When nothing scrapes, its thread waits without a time-out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/luisteradres.h"
#include "app/metriekwaarden.h"

class Metriekdienst {
public:
    // versie: the program's version, for korvel_build_info.
    explicit Metriekdienst(std::string versie);
    ~Metriekdienst(); // stops the endpoint

    Metriekdienst(const Metriekdienst&) = delete;
    Metriekdienst& operator=(const Metriekdienst&) = delete;

    // Starts listening. A text to show the user when the address cannot be
    // had (the port is taken or not allowed, the address is not this
    // machine's, or it listens already); none when it listens. Port 0 takes
    // a free port (poort()).
    std::optional<std::string> start(const Luisteradres& adres);

    // The figures of the latest display cycle, called by each cycle (of each
    // feed: they replace that feed's figures): the page gives the time of the
    // last call as korvel_last_cycle_timestamp_seconds.
    void zet(const Metriekwaarden& waarden);

    // The port it listens on; 0 before a start.
    int poort() const;

    // Stops listening and ends its threads; requests under way end first.
    void stop();

private:
    struct Binnenkant;
    std::unique_ptr<Binnenkant> binnen;
};
