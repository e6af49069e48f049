// Rules for the input list: the text of an entry and which entry is chosen at
// start. Pure functions, so they are tested without a sound card.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One entry of the input list: the audio layer's device index and its text.
using Ingang = std::pair<int, std::string>;

// "{index}: {name}  [{host API}]"
std::string ingang_tekst(int index, const std::string& naam, const std::string& host_api);

// The text after its first ":" (the whole text without one), trimmed: the
// device name and host API without the device index.
std::string zonder_index(const std::string& tekst);

// Position of the entry to select: the entry of --device when given (the first
// when that index has no entry), else the entry whose text equals the saved
// text, else the first entry equal to it without the index, else the first.
std::size_t kies_ingang(const std::vector<Ingang>& apparaten, std::optional<int> voorkeur, const std::string& bewaard);

// Channels of a capture stream: the device's maximum, kept within 1..2; with
// alle_kanalen (a host API that opens a device only with all of its
// channels, as WASAPI's shared mode does) the device's maximum, at least 1.
// The meter reads the first two either way.
int kanalen_voor(int max_invoer, bool alle_kanalen = false);

// The device's default rate truncated to whole hertz.
int rate_voor(double standaard_rate);
