// Schalen: the catalogue of scale records by name, in order: the built-in
// ones first, then those of the extra scales file. Records are kept as they
// are found; a record is checked when it is activated.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "scales/schaal.h"

class Schalen {
public:
    // The built-in scales, "TV broadcast" and "Radio".
    Schalen();

    // Known names keep their place and take the new record; new names go to
    // the end, in the order of `extra` (an object of names to records).
    void voeg_samen(const Json& extra);

    std::vector<std::string> namen() const;
    bool bevat(const std::string& naam) const;
    const Json& record(const std::string& naam) const;

    // The record stored under naam as a Schaal, or the Dutch reason why it
    // cannot serve as one ("onbekende schaal" for a name that is not here).
    std::variant<Schaal, std::string> activeer(const std::string& naam) const;

private:
    Json records;
};

// The built-in records, in their order.
Json ingebouwde_schalen();
