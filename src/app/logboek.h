// Logboek: the log of --log. Each display cycle adds its measurement; once a
// second has passed, its line goes to the file. A file that cannot be
// written is told once, and told again when writing works once more; the
// metering goes on meanwhile, and the lines of the seconds in between are
// lost.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "bestand/aanvulbestand.h"
#include "metering/logregel.h"

class Logboek {
public:
    explicit Logboek(std::filesystem::path pad);

    // One display cycle at wand (ms since 1970 UTC). A text for the status
    // line when writing failed or works again.
    std::optional<QString> stap(std::int64_t wand, const Cyclusmeting& meting);

    // The end of the run: the second under way is written too.
    void sluit();

    const std::filesystem::path& pad() const { return bestand.naam(); }

private:
    std::optional<QString> schrijf(const std::string& regel);

    Aanvulbestand bestand;
    Logverzamelaar verzamelaar;
    bool mislukt = false; // the last line did not reach the file
};
