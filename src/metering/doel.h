// Loudness targets: the standards a programme is made for, each a loudness
// with its tolerance and a true-peak ceiling, and a target of the user's own
// from the settings file, held within sane bounds.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

struct Doel {
    std::string naam;  // as the standard is known
    double lufs;       // the target loudness
    double tolerantie; // LU either side that still meet it
    double plafond;    // the highest true peak allowed, dBTP

    bool operator==(const Doel&) const = default;
};

inline constexpr const char* EIGEN_DOEL = "eigen";

// The standards, the default first.
const std::vector<Doel>& standaard_doelen();

// The standard of that name; none for an unknown name.
std::optional<Doel> zoek_doel(const std::string& naam);

// Bounds of a target of the user's own.
inline constexpr double EIGEN_LUFS_MIN = -40.0;
inline constexpr double EIGEN_LUFS_MAX = -5.0;
inline constexpr double EIGEN_PLAFOND_MIN = -12.0;
inline constexpr double EIGEN_PLAFOND_MAX = 0.0;
inline constexpr double EIGEN_TOLERANTIE = 1.0;

// A target of the user's own, or the reason (Dutch) it is refused.
std::variant<Doel, std::string> eigen_doel(std::optional<double> lufs, std::optional<double> plafond);

// The targets a run offers and the one it starts with.
struct Doelkeuze {
    std::vector<Doel> doelen; // the standards, then the user's own when it is sound
    std::size_t gekozen = 0;
    std::string melding; // why a value from the settings was refused; empty when none was
};

// naam: the target saved last; lufs and plafond: the user's own target as
// the settings file gives it (NaN for a value that is not a number), none
// when the file does not give it.
Doelkeuze kies_doelen(const std::optional<std::string>& naam, std::optional<double> lufs,
                      std::optional<double> plafond);

// Every judgement below is made on the figure as the meter shows it, to one
// decimal: a verdict must follow from the figures beside it (-24.01 LUFS
// shows as -24.0 and lies within -23.0 +/- 1.0), and the second decimal is
// finer than a loudness meter's accuracy of 0.1 LU.
double getoond(double w);

// Whether a loudness shows red: more than 1 LU above the target.
bool boven_doel(const Doel& doel, std::optional<double> lufs);

// Whether a loudness lies below the target's tolerance band, in a colour of its own.
bool onder_band(const Doel& doel, std::optional<double> lufs);

// The target as its list shows it, with its loudness: "podcast (\u221216 LUFS)".
std::string doel_tekst(const Doel& doel);

// Whether a true peak shows red: at or above the ceiling.
bool boven_plafond(const Doel& doel, std::optional<double> dbtp);

// Whether an integrated loudness lies within the target's tolerance.
bool binnen_tolerantie(const Doel& doel, double lufs);
