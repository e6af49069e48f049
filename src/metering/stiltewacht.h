// Stiltewacht: the silence alarm. When the input's sample peak stays below a
// threshold on both channels for a given time, the alarm goes on and counts
// the seconds of silence until the level comes back. A lost input is an
// alarm of its own kind: when the capture stays lost for the same time, the
// alarm goes on and counts the seconds since the loss. A cycle that shows the
// demo picture or the tone on the meter is neither, and starts both counts
// over. A pure step on the GUI thread with the clock given by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr double STILTE_DREMPEL = -50.0;      // dBFS, the default threshold
inline constexpr double STILTE_DREMPEL_MIN = -120.0; // the range a threshold from the settings may take
inline constexpr double STILTE_DREMPEL_MAX = -10.0;
inline constexpr int STILTE_MAX_S = 86400; // the longest wait --silence takes

class Stiltewacht {
public:
    // seconden: how long the silence lasts before the alarm; drempel: dBFS.
    Stiltewacht(int seconden, double drempel);

    // One display cycle at nu (ms on a monotonic clock). piek: the highest
    // sample magnitude of each channel since the last cycle, or none when the
    // cycle did not measure the input; verloren: the capture is lost.
    void stap(std::int64_t nu, std::optional<std::array<double, 2>> piek, bool verloren = false);

    // While the alarm is on, the whole seconds the silence (or the loss) has lasted.
    std::optional<int> alarm() const { return seconden_aan; }
    // How long the present silent stretch has lasted at nu, in ms; 0 while
    // there is sound (or the input is lost or not measured).
    std::int64_t stil_ms(std::int64_t nu) const { return stil_sinds && !verloren_stuk ? nu - *stil_sinds : 0; }
    // Whether the alarm, or the count towards it, is for a lost input.
    bool weg() const { return verloren_stuk; }

private:
    std::int64_t wacht_ms;
    double grens; // linear
    std::optional<std::int64_t> stil_sinds;
    std::optional<int> seconden_aan;
    bool verloren_stuk = false; // the stretch counted is a loss, not silence
};

// The alarm's text: "stilte 12 s", or for a lost input "ingang weg 12 s".
std::string stilte_tekst(int seconden, bool weg = false);

// Whether a threshold from the settings is one the watch takes.
bool stilte_drempel_geldig(double drempel);
