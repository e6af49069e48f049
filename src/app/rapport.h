// The loudness report: "Rapport", and the end of a logged run, write the
// history and the figures of the loudness run as a PNG.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/luidheidsrun.h"

// Where a report written at wand (ms since 1970 UTC) goes: beside the log
// with --log (log not null), else in the user's documents; a name of its own
// for each report, stamped with its local time.
std::filesystem::path rapport_pad(std::int64_t wand, const std::filesystem::path* log);

// Writes the report of `run` as of wand, making its folder when it is
// missing; the status text of the outcome, with the reason of a failure.
// waarden: the readings shown, none when the input is not shown.
QString schrijf_rapport(const Luidheidsrun& run, const Luidheidwaarden* waarden, const std::string& ingang,
                        std::int64_t wand, const std::filesystem::path* log);
