// Schaal: one usable level scale, with every value of its record read and
// checked, and the two things the display asks of it: the bar position of a
// dB value and the label text of a dB value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

struct Schaal {
    std::vector<std::pair<double, double>> knik; // (dB, position) breakpoints
    std::vector<double> labels;
    std::map<double, std::string> namen; // labels with a text of their own
    double rood_vanaf = 0.0;             // dB from which the scale is red
    std::optional<double> eenheid_bij;   // where the "dB" caption stands
    bool mintekens = false;              // labels with their sign
    double toon_db = -9.0;               // level of the reference tone
    double db_min = 0.0;                 // the dB at the left end
    double db_max = 0.0;                 // the dB at the right end
    double rood_plaats = 1.0;            // bar position where red starts

    // Bar position (0..1 on sensible records) of a dB value.
    double plaats(double db) const;

    // Label text of a dB value.
    std::string cijfer(double db) const;
};

// A record read as a scale, or the Dutch reason why it cannot serve as one.
std::variant<Schaal, std::string> lees_schaal(const Json& record);
