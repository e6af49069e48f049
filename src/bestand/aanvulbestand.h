// Aanvulbestand: a file the program only ever appends to, a whole line at a
// time. Each line goes to the file in one write and is flushed to the system
// (not synced to the disk): a crash of the program loses nothing written, a
// power cut what the system had not yet stored. On Linux a line that does not
// fit whole (a full disk) is taken back, so the file never ends in half a
// line; nothing written before is ever cut. On Windows the file is opened
// for appending only, so that another writer's lines are never overwritten,
// and then nothing is cut at all: a half line stays, and the next line starts
// on a line of its own. The file is opened anew for every line, so a folder
// that comes back, a log moved aside, or a file that another program held
// (a spreadsheet) is written again at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The reason given for a file that another program holds open without
// letting others write (Windows' sharing violation).
inline constexpr const char* IN_GEBRUIK = "in gebruik bij een ander programma";

// The reason given for a path that is not a regular file (a FIFO, a device):
// it is never opened in a way that waits, and never written.
inline constexpr const char* GEEN_GEWOON_BESTAND = "geen gewoon bestand (FIFO of apparaat)";

class Aanvulbestand {
public:
    explicit Aanvulbestand(std::filesystem::path plek_arg) : plek(std::move(plek_arg)) {}

    // Appends `regel`, with `kop` before it when the file is new or empty.
    // Empty when the line is in the file, else the reason in Dutch.
    std::optional<std::string> schrijf(const std::string& kop, const std::string& regel) const;

    const std::filesystem::path& naam() const { return plek; }

private:
    std::filesystem::path plek;
};
