// Geluidsbestand: an audio file opened for reading, decoded into interleaved
// 32-bit float frames at full scale ±1.0, whatever its format. libsndfile
// reads PCM (WAV/BWF, RF64, AIFF, ...) and FLAC, where it is the faster;
// FFmpeg's libraries read the rest (Ogg Vorbis, Opus, MP3, M4A/AAC,
// MP4/MOV, MKV/WebM, WMA, ...) and every track but the first. Whatever cannot
// be read is a Leesfout with the reason in Dutch; the file's name is the
// caller's to add.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "metering/kanaalindeling.h"

inline constexpr int BESTAND_KANALEN_MAX = 8; // 7.1
inline constexpr int BESTAND_SR_MAX = 768000; // the highest rate of common PCM; the meter's buffers grow with it

class Leesfout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Geluidsbestand {
public:
    // Opens `pad` and checks what its header claims: its first audio track,
    // or track `spoor` (counted from 1) of a container. Throws Leesfout.
    explicit Geluidsbestand(const std::filesystem::path& pad, std::optional<int> spoor = std::nullopt);
    ~Geluidsbestand();
    Geluidsbestand(const Geluidsbestand&) = delete;
    Geluidsbestand& operator=(const Geluidsbestand&) = delete;

    int kanalen() const { return kanalen_; }
    int samplefrequentie() const { return sr_; }
    // What each channel is: the file's own channel map where it has one
    // (a WAV's speaker mask, an AIFF's or CAF's layout), else the standard
    // order for that many channels.
    const Kanaalindeling& indeling() const { return indeling_; }
    // Frames as the header gives them (for progress); a decoder may find a
    // few more or fewer.
    std::uint64_t frames() const { return frames_; }

    // Reads up to `aantal` frames into `doel` (room for aantal x kanalen()
    // samples); 0 at the end. Throws Leesfout when the file breaks off.
    std::size_t lees(float* doel, std::size_t aantal);

private:
    struct Staat;
    std::unique_ptr<Staat> staat_;
    int kanalen_ = 0;
    int sr_ = 0;
    std::uint64_t frames_ = 0;
    Kanaalindeling indeling_;
};
