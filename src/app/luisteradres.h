// Where the metrics endpoint listens: the value of --metrics, [ADDRESS:]PORT.
// Without an address only this machine can reach it (the loopback address);
// another machine can only when the user names an address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Luisteradres {
    std::string adres; // an IPv4 address, an IPv6 address without its brackets, or a host name
    int poort = 0;     // 1 to 65535

    bool operator==(const Luisteradres&) const = default;
};

inline constexpr const char* LUISTERADRES_STANDAARD = "127.0.0.1";

// What a malformed value is told with.
inline constexpr const char* LUISTERADRES_FOUT =
    "--metrics neemt [ADRES:]POORT, bijvoorbeeld 9477, 0.0.0.0:9477 of [::1]:9477 (poort 1 tot 65535)";

// The address in the value: "9477", "0.0.0.0:9477", "[::1]:9477" or
// "meter.local:9477"; none for anything else.
std::optional<Luisteradres> lees_luisteradres(std::string_view tekst);

// The address as the user writes it: "127.0.0.1:9477", "[::1]:9477".
std::string luisteradres_tekst(const Luisteradres& a);
