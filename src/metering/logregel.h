// The log's lines: what the meter saw in each second of wall-clock time, as a
// line of CSV (RFC 4180: comma-separated, a field with a comma, a quote or a
// line end between quotes, lines ending in CR LF), with a decimal point
// whatever the locale. Logverzamelaar gathers the display cycles of a second
// and gives the second's line once the next second begins. Pure: the wall
// clock and the local time's offset come from the caller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "metering/luidheid.h"

// What one display cycle adds to its second.
struct Cyclusmeting {
    // The highest sample magnitude of each channel since the last cycle;
    // none when the cycle did not measure the input (demo picture, tone on
    // the meter, capture lost).
    std::optional<std::array<double, 2>> piek;
    // With loudness measured: the readings as of this cycle.
    std::optional<Luidheidwaarden> luid;
    // With the silence alarm: whether it is on.
    std::optional<bool> stilte;
    // In a live run: whether the input is lost (nothing measured, and no
    // silence either).
    std::optional<bool> weg;
    std::string ingang; // the input's key
    // With a loudness alarm: whether it is on.
    std::optional<bool> luidheid;
};

// The header line, CR LF included.
std::string log_kop();

// Local time in ISO 8601 with its offset from UTC, to the second:
// "2026-12-17T01:40:00+01:00"; an offset of 0 is written "+00:00".
std::string log_tijd(std::int64_t utc_seconden, int verschuiving_s);

// Programme time from the start of a file, to the second: "00:04:05",
// "10:00:00"; the hours take as many digits as they need.
std::string programma_tijd(std::int64_t seconden);

// How a log line names its second (seconds since the clock's zero).
using Tijdtekst = std::function<std::string(std::int64_t)>;

// Wall-clock seconds as log_tijd writes them, with the local time's offset
// from UTC in seconds at each moment.
Tijdtekst wandklok_tijd(std::function<int(std::int64_t)> verschuiving);

class Logverzamelaar {
public:
    // tijdtekst: how the `tijd` column names a second (wandklok_tijd for a
    // live run, programma_tijd for a file).
    explicit Logverzamelaar(Tijdtekst tijdtekst);

    // One display cycle at wand (ms on the log's clock: since 1970 UTC, or
    // since the start of a file). When it is the first cycle of a new second,
    // the line of the second before, CR LF included.
    std::optional<std::string> stap(std::int64_t wand, const Cyclusmeting& meting);

    // The line of the second under way, if it has a cycle (the end of a run).
    std::optional<std::string> sluit();

private:
    std::string regel() const; // up to the input's name

    Tijdtekst tijdtekst;
    std::optional<std::int64_t> seconde; // the second being gathered, s on the log's clock
    std::optional<std::array<double, 2>> piek;
    std::optional<double> momentaan_max;
    std::optional<bool> stilte;   // on in any cycle of the second
    std::optional<bool> weg;      // lost in any cycle of the second
    std::optional<bool> luidheid; // the loudness alarm on in any cycle of the second
    Cyclusmeting laatste;
    std::optional<std::string> gelogde_ingang; // the name the log gave last, none before the first line
};
