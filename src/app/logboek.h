// Logboek: the log of --log. Each display cycle adds its measurement; once a
// second has passed, its line goes to the file. A file that cannot be
// written (another program holds it, its folder is gone, the disk is full) is
// told once, and told again when writing works once more; the metering goes
// on meanwhile. The lines of the last LOG_WACHT_MAX seconds wait in memory
// and go to the file, in order, once it can be written again; older ones are
// lost, and the text that says writing works again counts them.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "bestand/aanvulbestand.h"
#include "metering/logregel.h"

inline constexpr std::size_t LOG_WACHT_MAX = 900; // lines (seconds) kept while the file cannot be written

class Logboek {
public:
    explicit Logboek(std::filesystem::path pad);

    // One display cycle at wand (ms since 1970 UTC). A text for the status
    // line when writing failed or works again.
    std::optional<QString> stap(std::int64_t wand, const Cyclusmeting& meting);

    // The end of the run: the second under way is written too, with every
    // line still waiting. When the file cannot take them, `pauze` runs (a
    // spreadsheet may just be letting go of it) and they are tried once more;
    // when that fails too, the text that says how many lines are lost, for
    // standard error and the status line.
    std::optional<QString> sluit(const std::function<void()>& pauze = kort_wachten);

    // The pause before the last try: short, since a session's end leaves the
    // whole close only a few seconds.
    static void kort_wachten();

    const std::filesystem::path& pad() const { return bestand.naam(); }

private:
    std::optional<QString> schrijf(std::string regel);
    // Writes every line waiting; empty when they are in the file, else the reason.
    std::optional<std::string> schrijf_wachtend();

    Aanvulbestand bestand;
    Logverzamelaar verzamelaar;
    std::deque<std::string> wachtend; // lines not yet in the file, oldest first
    std::uint64_t verloren = 0;       // lines dropped from it since writing last failed
    bool mislukt = false;             // the last line did not reach the file
};
