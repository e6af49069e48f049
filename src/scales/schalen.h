// Level scales: the table of scale records, the active scale and the dB helpers.
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Every scale by name, in insertion order: the built-in ones first, then the
// extra scales file's.
extern Json SCHALEN;

// The built-in scales, in their order.
Json ingebouwde_schalen();

// The active scale. Set together by zet_schaal; until the first activation
// they hold the values of the built-in "TV broadcast" scale.
extern std::vector<std::pair<double, double>> SCHAAL; // (dB, position) breakpoints
extern std::vector<double> LABELS;
extern std::map<double, std::string> NAMEN;
extern double ROOD_VANAF;
extern std::optional<double> EENHEID_BIJ;
extern bool MINTEKENS;
extern std::atomic<double> TOON_DB; // the tone's output callback reads it too
extern double DB_MIN;
extern double DB_MAX;
extern double ROOD_PLAATS;

// Activates the record stored under naam. A record that cannot serve as a
// scale leaves the active scale unchanged; the result is then a Dutch reason.
std::optional<std::string> zet_schaal(const std::string& naam);

// Bar position (0..1) of a dB value on the active scale.
double plaats(double db);

// Label text of a dB value on the active scale.
std::string cijfer(double db);

double lin2db(double v);
double db2lin(double d);
