// Aanvulbestand: a file the program only ever appends to, a whole line at a
// time. Each line goes to the file in one write and is flushed to the system
// (not synced to the disk): a crash of the program loses nothing written, a
// power cut what the system had not yet stored. A line that does not fit
// whole (a full disk) is taken back, so the file never ends in half a line;
// nothing written before is ever cut. The file is opened anew for every line,
// so a folder that comes back, or a log moved aside, is written again at
// once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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
