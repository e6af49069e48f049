// The settings the user writes in the file, or the loudness panel chooses,
// as the run uses them: each key typed in this one place, with a message for
// every value refused. A refused value stays in the file as the user wrote
// it, so that it can be put right there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "metering/doel.h"
#include "metering/stiltewacht.h"
#include "settings/instellingen.h"

struct Instellingswaarden {
    Doelkeuze doelen;                       // "doel", "eigen_doel_lufs", "eigen_plafond_dbtp"
    std::optional<int> historie_min;        // "historie_min": a span the history offers
    double stilte_drempel = STILTE_DREMPEL; // "stilte_drempel", dBFS
    std::vector<std::string> meldingen;     // why a value was refused, one per key
};

// luidheid and stilte: whether the run measures the loudness and watches for
// silence; the keys of what it does not do are neither read nor refused.
// doel: the target the command line asks for (its own name, as "doel" holds
// it), which the run starts with in place of the saved one.
Instellingswaarden typeer_instellingen(const Instellingen& w, bool luidheid, bool stilte,
                                       const std::optional<std::string>& doel = std::nullopt);
