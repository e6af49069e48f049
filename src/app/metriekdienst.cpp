#include "app/metriekdienst.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include "app/metriekpagina.h"

namespace {

constexpr int VERBINDINGEN = 4;           // connections served at once
constexpr int WACHTTIJD_S = 2;            // a client that sends or takes nothing for this long is dropped
constexpr std::size_t VERZOEK_MAX = 1024; // bytes of a request's body (a GET has none)

constexpr const char* VOORPAGINA = "<!DOCTYPE html>\n<html lang=\"nl\"><head><meta charset=\"utf-8\">"
                                   "<title>Korvel-meter</title></head>\n<body><h1>Korvel-meter</h1>"
                                   "<p><a href=\"/metrics\">Metrieken</a></p></body></html>\n";

// The pool that serves the connections: at most VERBINDINGEN at once. The
// server's accepting thread waits here while all are busy, so further
// clients wait in the system's listen queue instead of in memory of ours.
class Begrensde_rij : public httplib::TaskQueue {
public:
    Begrensde_rij()
    {
        for (int i = 0; i < VERBINDINGEN; ++i)
            draden.emplace_back([this] { werk(); });
    }

    void enqueue(std::function<void()> taak) override
    {
        std::unique_lock slot(mutex);
        vrij.wait(slot, [this] { return bezig < VERBINDINGEN; });
        ++bezig;
        taken.push_back(std::move(taak));
        wacht.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard slot(mutex);
            klaar = true;
        }
        wacht.notify_all();
        for (auto& d : draden)
            d.join();
    }

private:
    void werk()
    {
        while (true) {
            std::function<void()> taak;
            {
                std::unique_lock slot(mutex);
                wacht.wait(slot, [this] { return klaar || !taken.empty(); });
                if (taken.empty()) return;
                taak = std::move(taken.front());
                taken.pop_front();
            }
            taak();
            {
                std::lock_guard slot(mutex);
                --bezig;
            }
            vrij.notify_one();
        }
    }

    std::mutex mutex;
    std::condition_variable wacht; // a task came, or the end
    std::condition_variable vrij;  // a connection ended
    std::deque<std::function<void()>> taken;
    int bezig = 0; // tasks queued or under way
    bool klaar = false;
    std::vector<std::thread> draden;
};

// Only one listener per address: the library's default lets a second one
// share the port (SO_REUSEPORT), which would hide a port that is taken.
void eigen_poort(socket_t s)
{
    int ja = 1;
#ifdef _WIN32
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&ja), sizeof ja);
#else
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
#endif
}

int laatste_fout()
{
#ifdef _WIN32
    return WSAGetLastError();
#else
    return errno;
#endif
}

void wis_fout()
{
#ifdef _WIN32
    WSASetLastError(0);
#else
    errno = 0;
#endif
}

std::string bindfout(const Luisteradres& adres, int fout)
{
    std::string reden = "adres of poort niet te krijgen";
#ifdef _WIN32
    if (fout == WSAEADDRINUSE) reden = "poort al in gebruik";
    if (fout == WSAEACCES) reden = "poort niet toegestaan";
    if (fout == WSAEADDRNOTAVAIL) reden = "adres niet van deze machine";
#else
    if (fout == EADDRINUSE) reden = "poort al in gebruik";
    if (fout == EACCES) reden = "poort niet toegestaan";
    if (fout == EADDRNOTAVAIL) reden = "adres niet van deze machine";
#endif
    return "metrics op " + luisteradres_tekst(adres) + " niet mogelijk: " + reden;
}

} // namespace

struct Metriekdienst::Binnenkant {
    std::string versie;
    httplib::Server server;
    std::thread draad;
    std::atomic<bool> geluisterd{false}; // the listening has ended
    int poort = 0;
    std::mutex mutex; // guards waarden
    Metriekwaarden waarden;

    std::string pagina()
    {
        Metriekwaarden kopie;
        {
            std::lock_guard slot(mutex);
            kopie = waarden;
        }
        return metriekpagina(kopie, versie);
    }
};

Metriekdienst::Metriekdienst(std::string versie) : binnen(std::make_unique<Binnenkant>())
{
    binnen->versie = std::move(versie);
    auto& s = binnen->server;
    s.new_task_queue = [] { return new Begrensde_rij; };
    s.set_socket_options(eigen_poort);
    s.set_read_timeout(WACHTTIJD_S, 0);
    s.set_write_timeout(WACHTTIJD_S, 0);
    s.set_keep_alive_timeout(WACHTTIJD_S);
    s.set_payload_max_length(VERZOEK_MAX);
    s.set_pre_routing_handler([](const httplib::Request& v, httplib::Response& a) {
        if (v.method == "GET" || v.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
        a.status = 405;
        a.set_header("Allow", "GET, HEAD");
        a.set_content("alleen GET en HEAD\n", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    s.Get("/metrics", [b = binnen.get()](const httplib::Request&, httplib::Response& a) {
        a.set_content(b->pagina(), METRIEK_INHOUDSTYPE);
    });
    s.Get("/",
          [](const httplib::Request&, httplib::Response& a) { a.set_content(VOORPAGINA, "text/html; charset=utf-8"); });
    s.set_error_handler([](const httplib::Request&, httplib::Response& a) {
        if (a.status == 404)
            a.set_content("niet gevonden; de metrieken staan op /metrics\n", "text/plain; charset=utf-8");
    });
}

Metriekdienst::~Metriekdienst() { stop(); }

std::optional<std::string> Metriekdienst::start(const Luisteradres& adres)
{
    if (binnen->draad.joinable()) return "metrics op " + luisteradres_tekst(adres) + " niet mogelijk: luistert al";
    auto& s = binnen->server;
    wis_fout();
    if (adres.poort == 0) {
        binnen->poort = s.bind_to_any_port(adres.adres);
    } else if (s.bind_to_port(adres.adres, adres.poort)) {
        binnen->poort = adres.poort;
    }
    if (binnen->poort <= 0) {
        binnen->poort = 0;
        return bindfout(adres, laatste_fout());
    }
    binnen->draad = std::thread([b = binnen.get()] {
        b->server.listen_after_bind();
        b->geluisterd = true;
    });
    return std::nullopt;
}

void Metriekdienst::zet(const Metriekwaarden& waarden)
{
    std::lock_guard slot(binnen->mutex);
    binnen->waarden = waarden;
}

int Metriekdienst::poort() const { return binnen->poort; }

void Metriekdienst::stop()
{
    if (!binnen->draad.joinable()) return;
    // A stop before the thread has begun to listen would be lost.
    while (!binnen->server.is_running() && !binnen->geluisterd)
        std::this_thread::yield();
    binnen->server.stop();
    binnen->draad.join();
}
