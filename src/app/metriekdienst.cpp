#include "app/metriekdienst.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max, not the macros
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "app/metriekpagina.h"
#include "app/verzoeklezer.h"

namespace {

#ifdef _WIN32
using Sok = SOCKET;
constexpr Sok GEEN_SOK = INVALID_SOCKET;
constexpr int ZONDER_SIGNAAL = 0;
void sluit_sok(Sok s) { closesocket(s); }
int wacht_op(pollfd* p, std::size_t n, int ms) { return WSAPoll(p, static_cast<ULONG>(n), ms); }
int laatste_fout() { return WSAGetLastError(); }
bool zou_blokkeren(int fout) { return fout == WSAEWOULDBLOCK || fout == WSAEINTR; }
void zonder_blokkeren(Sok s)
{
    u_long ja = 1;
    ioctlsocket(s, FIONBIO, &ja);
}
// Windows counts a connection in TIME_WAIT on the port of a listener with
// SO_EXCLUSIVEADDRUSE: the client closes first, so that a restarted meter
// gets its port back at once.
void na_antwoord(Sok) {}
#else
using Sok = int;
constexpr Sok GEEN_SOK = -1;
constexpr int ZONDER_SIGNAAL = MSG_NOSIGNAL;
void sluit_sok(Sok s) { close(s); }
int wacht_op(pollfd* p, std::size_t n, int ms) { return poll(p, n, ms); }
int laatste_fout() { return errno; }
bool zou_blokkeren(int fout) { return fout == EAGAIN || fout == EWOULDBLOCK || fout == EINTR; }
void zonder_blokkeren(Sok s) { fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK); }
// SO_REUSEADDR lets a restarted meter bind beside TIME_WAIT: the answer's end
// is told at once, so that a client that reads to the end need not wait.
void na_antwoord(Sok s) { shutdown(s, SHUT_WR); }
#endif

using Klok = std::chrono::steady_clock;

constexpr int VERBINDINGEN_MAX = 32;              // connections held at once; further ones wait in the system's queue
constexpr auto TERMIJN = std::chrono::seconds(2); // for a whole request to arrive, and again for its answer to leave
constexpr std::size_t BLOK = 4096;                // bytes read at a time

constexpr const char* VOORPAGINA = "<!DOCTYPE html>\n<html lang=\"nl\"><head><meta charset=\"utf-8\">"
                                   "<title>Korvel-meter</title></head>\n<body><h1>Korvel-meter</h1>"
                                   "<p><a href=\"/metrics\">Metrieken</a></p></body></html>\n";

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

std::string antwoord(int status, const char* type, const std::string& inhoud, bool met_inhoud, const char* extra = "")
{
    const char* reden = "OK";
    switch (status) {
    case 400:
        reden = "Bad Request";
        break;
    case 404:
        reden = "Not Found";
        break;
    case 405:
        reden = "Method Not Allowed";
        break;
    case 408:
        reden = "Request Timeout";
        break;
    case 431:
        reden = "Request Header Fields Too Large";
        break;
    case 505:
        reden = "HTTP Version Not Supported";
        break;
    default:
        break;
    }
    std::string tekst = "HTTP/1.1 " + std::to_string(status) + " " + reden + "\r\nContent-Type: " + type +
                        "\r\nContent-Length: " + std::to_string(inhoud.size()) + "\r\nConnection: close\r\n" + extra +
                        "\r\n";
    if (met_inhoud) tekst += inhoud;
    return tekst;
}

std::string fouttekst(int status)
{
    return antwoord(status, "text/plain; charset=utf-8", "verzoek geweigerd (" + std::to_string(status) + ")\n", true);
}

// One client's connection: its request's head as far as it came, then its
// answer, then the rest of what it sends, read and dropped until it closes.
struct Verbinding {
    enum class Fase { lezen, schrijven, uitlopen };
    Sok sok = GEEN_SOK;
    Klok::time_point termijn;
    Fase fase = Fase::lezen;
    std::string ontvangen; // at most VERZOEKKOP_MAX bytes
    std::size_t gezocht = 0;
    std::string uit;
    std::size_t verstuurd = 0;
};

} // namespace

struct Metriekdienst::Binnenkant {
    std::string versie;
    Sok luister = GEEN_SOK;
    Sok wekker = GEEN_SOK; // a UDP socket that wakes the thread with a datagram to itself
    std::atomic<bool> stoppen{false};
    std::thread draad;
    int poort = 0;
    std::mutex mutex;                    // guards waarden and gezet_s
    std::vector<Metriekwaarden> waarden; // one per feed, in the order first handed over
    std::optional<double> gezet_s;       // when the display cycle last handed them over, s since 1970
    std::list<Verbinding> verbindingen;  // the thread's own

    std::string pagina()
    {
        std::vector<Metriekwaarden> kopie;
        std::optional<double> tijd;
        {
            std::lock_guard slot(mutex);
            kopie = waarden;
            tijd = gezet_s;
        }
        return metriekpagina(kopie, versie, tijd);
    }

    std::string beantwoord(std::string_view kop)
    {
        const auto verzoek = lees_verzoek(kop);
        if (const int* status = std::get_if<int>(&verzoek)) return fouttekst(*status);
        const auto& v = std::get<Verzoek>(verzoek);
        const bool hoofd = v.methode == "HEAD";
        if (v.methode != "GET" && !hoofd)
            return antwoord(405, "text/plain; charset=utf-8", "alleen GET en HEAD\n", true, "Allow: GET, HEAD\r\n");
        if (v.pad == "/metrics") return antwoord(200, METRIEK_INHOUDSTYPE, pagina(), !hoofd);
        if (v.pad == "/") return antwoord(200, "text/html; charset=utf-8", VOORPAGINA, !hoofd);
        return antwoord(404, "text/plain; charset=utf-8", "niet gevonden; de metrieken staan op /metrics\n", !hoofd);
    }

    void neem_aan()
    {
        while (verbindingen.size() < VERBINDINGEN_MAX) {
            const Sok s = accept(luister, nullptr, nullptr);
            if (s == GEEN_SOK) return;
            zonder_blokkeren(s);
            auto& v = verbindingen.emplace_back();
            v.sok = s;
            v.termijn = Klok::now() + TERMIJN;
        }
    }

    void antwoord_klaar(Verbinding& v, std::string tekst)
    {
        v.uit = std::move(tekst);
        v.ontvangen = std::string();
        v.fase = Verbinding::Fase::schrijven;
        v.termijn = Klok::now() + TERMIJN;
    }

    // Whether the connection stays.
    bool lees(Verbinding& v)
    {
        std::array<char, BLOK> blok;
        if (v.fase == Verbinding::Fase::uitlopen) {
            const auto n = recv(v.sok, blok.data(), static_cast<int>(blok.size()), 0);
            return n > 0 || (n < 0 && zou_blokkeren(laatste_fout()));
        }
        const std::size_t ruimte = std::min(BLOK, VERZOEKKOP_MAX - v.ontvangen.size());
        const auto n = recv(v.sok, blok.data(), static_cast<int>(ruimte), 0);
        if (n < 0) return zou_blokkeren(laatste_fout());
        if (n == 0) return false;
        v.ontvangen.append(blok.data(), static_cast<std::size_t>(n));
        const auto einde = verzoekkop_einde(v.ontvangen, v.gezocht);
        v.gezocht = v.ontvangen.size();
        if (einde != std::string::npos) {
            antwoord_klaar(v, beantwoord(std::string_view(v.ontvangen).substr(0, einde)));
        } else if (v.ontvangen.size() >= VERZOEKKOP_MAX) {
            antwoord_klaar(v, fouttekst(431));
        }
        return true;
    }

    // Whether the connection stays.
    bool schrijf(Verbinding& v)
    {
        while (v.verstuurd < v.uit.size()) {
            const auto n =
                send(v.sok, v.uit.data() + v.verstuurd, static_cast<int>(v.uit.size() - v.verstuurd), ZONDER_SIGNAAL);
            if (n < 0) return zou_blokkeren(laatste_fout());
            v.verstuurd += static_cast<std::size_t>(n);
        }
        // All is sent, with its length and "Connection: close": the client
        // closes once it has read it, and what it still sends is read and
        // dropped until then, so that closing does not reset the connection
        // under an answer it has not read yet. A client that has not closed
        // by the time-out is closed here.
        na_antwoord(v.sok);
        v.uit = std::string();
        v.fase = Verbinding::Fase::uitlopen;
        v.termijn = Klok::now() + TERMIJN;
        return true;
    }

    void draai()
    {
#ifndef _WIN32
        pthread_setname_np(pthread_self(), "metriek");
#endif
        std::vector<pollfd> wacht;
        while (!stoppen) {
            wacht.clear();
            wacht.push_back({wekker, POLLIN, 0});
            // With every connection taken, new clients wait in the system's queue.
            wacht.push_back({luister, static_cast<short>(verbindingen.size() < VERBINDINGEN_MAX ? POLLIN : 0), 0});
            auto eerste = Klok::time_point::max();
            for (const auto& v : verbindingen) {
                wacht.push_back(
                    {v.sok, static_cast<short>(v.fase == Verbinding::Fase::schrijven ? POLLOUT : POLLIN), 0});
                eerste = std::min(eerste, v.termijn);
            }
            // At rest (no connection) it waits without a time-out: nothing wakes it.
            int ms = -1;
            if (!verbindingen.empty()) {
                const auto over = std::chrono::ceil<std::chrono::milliseconds>(eerste - Klok::now()).count();
                ms = static_cast<int>(std::clamp<long long>(over, 0, 60000));
            }
            if (wacht_op(wacht.data(), wacht.size(), ms) < 0 && !zou_blokkeren(laatste_fout())) break;
            if (wacht[0].revents) {
                char weg[16];
                recv(wekker, weg, sizeof weg, 0);
            }
            const auto nu = Klok::now();
            std::size_t i = 2;
            for (auto it = verbindingen.begin(); it != verbindingen.end(); ++i) {
                bool blijft = true;
                if (wacht[i].revents) {
                    blijft = it->fase == Verbinding::Fase::schrijven ? schrijf(*it) : lees(*it);
                    // An answer just made leaves at once, mostly whole.
                    if (blijft && it->fase == Verbinding::Fase::schrijven) blijft = schrijf(*it);
                }
                if (blijft && nu >= it->termijn) blijft = false;
                if (blijft) {
                    ++it;
                } else {
                    sluit_sok(it->sok);
                    it = verbindingen.erase(it);
                }
            }
            if (wacht[1].revents & POLLIN) neem_aan();
        }
        for (const auto& v : verbindingen)
            sluit_sok(v.sok);
        verbindingen.clear();
    }
};

Metriekdienst::Metriekdienst(std::string versie) : binnen(std::make_unique<Binnenkant>())
{
    binnen->versie = std::move(versie);
#ifdef _WIN32
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
#endif
}

Metriekdienst::~Metriekdienst()
{
    stop();
#ifdef _WIN32
    WSACleanup();
#endif
}

namespace {

// A listening socket on the address, or the system's error.
std::pair<Sok, int> luister_op(const Luisteradres& adres)
{
    addrinfo wens{};
    wens.ai_family = AF_UNSPEC;
    wens.ai_socktype = SOCK_STREAM;
    wens.ai_flags = AI_PASSIVE;
    addrinfo* gevonden = nullptr;
    const std::string poort = std::to_string(adres.poort);
    if (getaddrinfo(adres.adres.c_str(), poort.c_str(), &wens, &gevonden) != 0) return {GEEN_SOK, 0};
    int fout = 0;
    Sok s = GEEN_SOK;
    for (auto* a = gevonden; a && s == GEEN_SOK; a = a->ai_next) {
        s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == GEEN_SOK) {
            fout = laatste_fout();
            continue;
        }
        int ja = 1;
#ifdef _WIN32
        // Only one listener per address: a second one must not share the port.
        setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&ja), sizeof ja);
#else
        fcntl(s, F_SETFD, FD_CLOEXEC);
        // A port whose last connections still linger is free to listen on again.
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
#endif
        if (bind(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0 || listen(s, 64) != 0) {
            fout = laatste_fout();
            sluit_sok(s);
            s = GEEN_SOK;
        }
    }
    freeaddrinfo(gevonden);
    return {s, fout};
}

int eigen_poort(Sok s)
{
    sockaddr_storage adres{};
    socklen_t lengte = sizeof adres;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&adres), &lengte) != 0) return 0;
    if (adres.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&adres)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&adres)->sin_port);
}

// A UDP socket bound to the loopback address and connected to itself: a
// datagram it sends wakes the thread that waits on it.
Sok maak_wekker()
{
    const Sok s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == GEEN_SOK) return s;
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lengte = sizeof adres;
    if (bind(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&adres), &lengte) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
        sluit_sok(s);
        return GEEN_SOK;
    }
    zonder_blokkeren(s);
    return s;
}

} // namespace

std::optional<std::string> Metriekdienst::start(const Luisteradres& adres)
{
    if (binnen->draad.joinable()) return "metrics op " + luisteradres_tekst(adres) + " niet mogelijk: luistert al";
    const auto [luister, fout] = luister_op(adres);
    if (luister == GEEN_SOK) return bindfout(adres, fout);
    const Sok wekker = maak_wekker();
    if (wekker == GEEN_SOK) {
        sluit_sok(luister);
        return bindfout(adres, laatste_fout());
    }
    zonder_blokkeren(luister);
    binnen->luister = luister;
    binnen->wekker = wekker;
    binnen->poort = eigen_poort(luister);
    binnen->stoppen = false;
    binnen->draad = std::thread([b = binnen.get()] { b->draai(); });
    return std::nullopt;
}

void Metriekdienst::zet(const Metriekwaarden& waarden)
{
    const auto nu = std::chrono::system_clock::now().time_since_epoch();
    std::lock_guard slot(binnen->mutex);
    auto& alle = binnen->waarden;
    const auto zelfde = std::find_if(alle.begin(), alle.end(), [&](const auto& w) { return w.feed == waarden.feed; });
    if (zelfde == alle.end()) {
        alle.push_back(waarden);
    } else {
        *zelfde = waarden;
    }
    binnen->gezet_s = std::chrono::duration<double>(nu).count();
}

int Metriekdienst::poort() const { return binnen->poort; }

void Metriekdienst::stop()
{
    if (!binnen->draad.joinable()) return;
    binnen->stoppen = true;
    send(binnen->wekker, "x", 1, ZONDER_SIGNAAL);
    binnen->draad.join();
    sluit_sok(binnen->luister);
    sluit_sok(binnen->wekker);
    binnen->luister = binnen->wekker = GEEN_SOK;
}
