// Metriekwaarden: the figures of one display cycle as the metrics endpoint
// serves them. A value that the cycle did not measure (the demo picture, the
// tone on the meter, a lost input, loudness before its first block, an option
// that is off) is left empty, and the page leaves it out: it never shows a
// made-up number. Element 0 of each pair is the left channel, 1 the right.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct Metriekwaarden {
    std::array<std::optional<double>, 2> piek_dbfs;    // highest sample peak of the last whole second
    std::array<std::optional<double>, 2> niveau_dbfs;  // the ballistic reading now
    std::array<std::optional<std::uint64_t>, 2> overs; // overs counted since the start of the run
    std::optional<double> correlatie;                  // -1 to +1
    std::optional<double> momentaan_lufs;              // --loudness: M
    std::optional<double> kort_lufs;                   // S
    std::optional<double> geintegreerd_lufs;           // I
    std::optional<double> bereik_lu;                   // LRA
    std::optional<double> ware_piek_dbtp;              // TP, the highest since the start or Wis
    std::optional<double> doel_lufs;                   // the chosen target
    std::optional<double> tolerantie_lu;               // LU either side of the target that still meet it
    std::optional<double> plafond_dbtp;                // the target's true-peak ceiling
    std::optional<double> stilte_s;                    // --silence: the present silent stretch, 0 with sound
    std::optional<bool> stiltealarm;                   // --silence: the alarm is on
    std::optional<std::uint64_t> stiltealarmen;        // --silence: alarms since the start of the run
    std::optional<bool> luidheidsalarm;                // a feed's loudness alarm: it is on
    std::optional<std::uint64_t> luidheidsalarmen;     // its alarms since the start of the run
    bool opname_actief = false;                        // blocks arrive from a real input
    bool ingang_op = false;                            // the input is there: not lost, not waiting for a server
    std::uint64_t heropeningen = 0;                    // re-opens of the capture since the start
    std::optional<std::string> ingang;                 // the measured input's name (UTF-8)
    std::optional<std::string> feed;                   // with --feeds: the feed's name, a label of every sample
};
