// Toezicht: the watch over a run, stepped on the engine's values once per
// display cycle: the silence alarm of --silence (also for a lost input) and
// the log of --log.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/logboek.h"
#include "metering/stiltewacht.h"

// What a display cycle measured, as the watch needs it.
struct Toezichtstap {
    std::int64_t nu = 0;   // ms, monotonic
    std::int64_t wand = 0; // ms since 1970 UTC
    // The input's own peaks, when the cycle measured an open stream that delivers.
    std::optional<std::array<double, 2>> piek;
    bool verloren = false;               // the capture is lost
    std::optional<Luidheidwaarden> luid; // with --loudness, while the input shows
    std::string ingang;                  // the input's key
};

class Toezicht {
public:
    // stilte: --silence's seconds, none without it; log: --log's file.
    Toezicht(std::optional<int> stilte, double drempel, std::optional<std::filesystem::path> log);

    // One display cycle. A text for the status line when the log's writing
    // failed or works again.
    std::optional<QString> stap(const Toezichtstap& s);

    // While the alarm is on: its seconds, and whether it is for a lost input.
    std::optional<int> alarm() const { return wacht ? wacht->alarm() : std::nullopt; }
    bool alarm_weg() const { return wacht && wacht->weg(); }
    bool stilte() const { return wacht.has_value(); }
    // The present silent stretch at nu, in ms; 0 while there is sound.
    std::int64_t stil_ms(std::int64_t nu) const { return wacht ? wacht->stil_ms(nu) : 0; }
    // Silence alarms (not losses) that went on since the start.
    std::uint64_t alarmen() const { return aantal_alarmen; }

    const Logboek* log() const { return logboek.get(); }
    // The end of the run: the second under way is written too.
    void sluit();

private:
    std::optional<Stiltewacht> wacht;
    std::unique_ptr<Logboek> logboek;
    bool was_aan = false;
    std::uint64_t aantal_alarmen = 0;
};

// The status text of an alarm: "stilte 12 s", "ingang weg 12 s".
QString alarmtekst(int seconden, bool weg);
