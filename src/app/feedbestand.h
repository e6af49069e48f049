// Feedbestand: the feeds file of a run that measures several inputs at once
// (--feeds). A JSON object whose "feeds" array holds one object per feed:
//   {"feeds": [{"naam": "FM", "ingang": "pulse:fm.monitor", "stilte": 10,
//               "stilte_drempel": -50, "doel": "ebu", "luidheidsalarm": 60,
//               "log": "fm.csv"}]}
// "naam" and "ingang" (a key from --list) are required; the rest is as the
// command line's --silence, --target and --log, per feed. A file with any
// fault is refused whole, with the line and the reason, so that a service
// never starts with half of its feeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct Feed {
    std::string naam;
    std::string ingang;
    std::optional<int> stilte;            // s below the threshold before the silence alarm
    std::optional<double> stilte_drempel; // dBFS
    std::optional<std::string> doel;      // as the target names itself ("EBU R128")
    std::optional<int> luidheidsalarm;    // s of S outside the target's band before the loudness alarm
    // Where its log goes; a relative path is taken from the feeds file's folder.
    std::optional<std::filesystem::path> log;
};

// The feeds of the file, or why it is refused: "PATH: regel N: REASON".
std::variant<std::vector<Feed>, std::string> lees_feeds(const std::filesystem::path& pad);
