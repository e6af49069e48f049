// Toezicht: the watch over a run, stepped on the engine's values once per
// display cycle: the silence alarm of --silence (also for a lost input), a
// feed's loudness alarm, and the log of --log.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/logboek.h"
#include "metering/doel.h"
#include "metering/luidheidswacht.h"
#include "metering/stiltewacht.h"

// What a display cycle measured, as the watch needs it.
struct Toezichtstap {
    std::int64_t nu = 0;   // ms, monotonic
    std::int64_t wand = 0; // ms since 1970 UTC
    // The input's own peaks, when the cycle measured an open stream that delivers.
    std::optional<std::array<double, 2>> piek;
    bool verloren = false;               // the capture is lost
    std::optional<Luidheidwaarden> luid; // with --loudness, while the input shows
    std::optional<Doel> doel;            // with --loudness, the target chosen
    std::string ingang;                  // the input's key
};

class Toezicht {
public:
    // stilte: --silence's seconds, none without it; log: --log's file;
    // luidheid: a feed's seconds out of the target's band before its alarm.
    Toezicht(std::optional<int> stilte, double drempel, std::optional<std::filesystem::path> log,
             std::optional<int> luidheid = std::nullopt);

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
    // The loudness alarm, when the run has one.
    const std::optional<Luidheidswacht>& luidheid() const { return luidwacht; }

    const Logboek* log() const { return logboek.get(); }
    // The end of the run: the second under way is written too.
    void sluit();

private:
    std::optional<Stiltewacht> wacht;
    std::optional<Luidheidswacht> luidwacht;
    double drempel; // the silence threshold, dB
    std::unique_ptr<Logboek> logboek;
    bool was_aan = false;
    std::uint64_t aantal_alarmen = 0;
};

// The status text of an alarm: "stilte 12 s", "ingang weg 12 s".
QString alarmtekst(int seconden, bool weg);
// The line of a loudness alarm that goes on: "luidheid te hoog: S -17.9 LUFS,
// doel EBU R128 (−23 LUFS) ± 1.0 LU, 60 s lang".
QString luidheidsalarm_tekst(bool te_luid, std::optional<double> kort, const Doel& doel, int seconden);
