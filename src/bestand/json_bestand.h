// Reading the program's JSON files.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

// Reads a whole file as UTF-8 JSON, keeping the order of object members.
// Throws std::exception with a description of the failure: an unreadable
// file or a folder, a byte-order mark, invalid UTF-8, bad JSON.
nlohmann::ordered_json lees_json(const std::filesystem::path& pad);
