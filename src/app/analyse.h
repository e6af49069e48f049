// The measurement of one audio file with the live run's own steps: each
// 256-frame block goes through the block analysis and into the loudness
// measurement, and every 20 ms of programme time a display cycle reads the
// needles (PPM ballistics with the held peak), the loudness, the history and
// the log, as the window's cycle does with the wall clock. The file is read
// in pieces, so memory stays the same for any length.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "metering/doel.h"
#include "metering/luidheid.h"

inline constexpr std::size_t ANALYSE_BLOK = 256; // frames, as the capture delivers them

struct Analyseopties {
    Doel doel;
    std::optional<std::filesystem::path> log;     // CSV lines of the file, appended
    std::optional<std::filesystem::path> rapport; // the PNG report
    std::string naam;                             // how the file is named in the log and the report
    std::optional<int> spoor;                     // the audio track, from 1; else the first
};

struct Analyse {
    double duur_s = 0.0;
    int kanalen = 0;
    int samplefrequentie = 0;
    Luidheidwaarden waarden;            // integrated loudness, range and true peak as of the end
    std::optional<double> hoogste_m;    // LUFS
    std::optional<double> hoogste_s;    // LUFS
    std::vector<double> sample_piek_db; // per channel, dBFS
    std::vector<double> ppm_db;         // per channel, the highest PPM reading, dB
    std::optional<bool> voldoet;        // against the target; none without an integrated loudness
    std::vector<std::string> redenen;   // why it does not
    std::vector<std::string> meldingen; // what became of the log and the report
};

// How far a measurement is, for a progress bar on another thread.
struct Voortgang {
    std::atomic<std::uint64_t> gelezen{0}; // frames
    std::atomic<std::uint64_t> totaal{0};  // frames, as the header gives them; 0 while unknown
};

// Measures the file at `pad`, keeping `voortgang` up to date when given.
// Throws Leesfout when the file cannot be read.
Analyse analyseer_bestand(const std::filesystem::path& pad, const Analyseopties& opties,
                          Voortgang* voortgang = nullptr);
