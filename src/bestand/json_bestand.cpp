#include "bestand/json_bestand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void faal(const std::filesystem::path& pad, int fout)
{
    throw std::runtime_error(pad.string() + ": " + std::strerror(fout));
}

} // namespace

nlohmann::ordered_json lees_json(const std::filesystem::path& pad)
{
    std::error_code fout;
    if (std::filesystem::is_directory(pad, fout)) throw std::runtime_error(pad.string() + ": is een map, geen bestand");
    std::ifstream bestand(pad, std::ios::binary);
    if (!bestand) faal(pad, errno);
    const std::string inhoud{std::istreambuf_iterator<char>(bestand), std::istreambuf_iterator<char>()};
    if (bestand.bad()) faal(pad, errno);
    // The JSON reader would skip a byte-order mark; this program's files must
    // not have one.
    if (inhoud.starts_with("\xEF\xBB\xBF"))
        throw std::runtime_error(pad.string() + ": begint met een byte-order mark (BOM)");
    // The reader rejects bytes that are not valid UTF-8.
    return nlohmann::ordered_json::parse(inhoud);
}
