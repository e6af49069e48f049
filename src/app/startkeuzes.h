// The run's choices from the command line, and how the engine runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/luisteradres.h"
#include "metering/modus.h"

struct Startkeuzes {
    std::optional<std::string> apparaat;        // --device: a key, or a device index of today's list
    Modus modus = Modus::ppm;                   // --mode
    bool modus_gegeven = false;                 // --mode is on the command line
    bool loopback = false;                      // --loopback
    bool luidheid = false;                      // --loudness
    std::optional<std::string> schaal;          // --scale
    std::optional<int> stilte;                  // --silence: seconds of silence before the alarm
    std::optional<std::filesystem::path> log;   // --log
    std::optional<Luisteradres> metriek;        // --metrics: where the metrics endpoint listens
    bool zonder_venster = false;                // --headless
    std::optional<std::filesystem::path> feeds; // --feeds: the feeds file of a run without a window
    std::optional<std::string> doel;            // --target, as the target names itself ("EBU R128"); else the saved one
    std::optional<double> stilte_drempel;       // a feed's silence threshold, dBFS; else the settings file's
    std::optional<int> luidheidsalarm;          // a feed's seconds of S outside the target's band before its alarm
    // Whether the end of the run writes the settings file: a run of feeds
    // takes its choices from its feeds file and leaves the settings alone.
    bool bewaar_instellingen = true;
    // Whether the audio layer started. Empty: the engine starts it on the
    // audio thread and fills the input list once it is up, so that the
    // window is on the screen while the audio layer probes its devices.
    std::optional<bool> heeft_audio = false;
    // Milliseconds on a monotonic clock for the peak hold and the history;
    // the steady clock when empty. Tests pass a clock of their own.
    std::function<std::int64_t()> klok;
    // Milliseconds since 1970 UTC for the log and the report; the system's
    // clock when empty.
    std::function<std::int64_t()> wandklok;
    // Run the 20 ms display cycle. Tests that drive tik() themselves
    // switch it off, so that no cycle runs between their steps.
    bool cyclus = true;
    // Let the demo picture move the needles while no input is open. Tests
    // that set the needles themselves switch it off.
    bool proefbeeld = true;

    // A run that nobody may be watching tries a failed open again by itself.
    bool bewaakt() const { return zonder_venster || stilte || log; }
};
