#include "bestand/json_bestand.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>

#include "bestand/padtekst.h"
#include "bestand/systeemfout.h"

namespace {

// The line (from 1) that byte `plaats` of `inhoud` is on.
std::size_t regel_van(const std::string& inhoud, std::size_t plaats)
{
    plaats = std::min(plaats, inhoud.size());
    return 1 + static_cast<std::size_t>(std::count(inhoud.begin(), inhoud.begin() + static_cast<long>(plaats), '\n'));
}

// The first byte at which arrays and objects are nested deeper than
// JSON_DIEPTE_MAX; none when they are not. Brackets inside texts do not count.
std::optional<std::size_t> te_diep(const std::string& inhoud)
{
    int diepte = 0;
    bool in_tekst = false;
    bool escape = false;
    for (std::size_t i = 0; i < inhoud.size(); ++i) {
        const char c = inhoud[i];
        if (in_tekst) {
            if (escape) {
                escape = false;
            } else if (c == '\\') {
                escape = true;
            } else if (c == '"') {
                in_tekst = false;
            }
        } else if (c == '"') {
            in_tekst = true;
        } else if (c == '[' || c == '{') {
            if (++diepte > JSON_DIEPTE_MAX) return i;
        } else if (c == ']' || c == '}') {
            --diepte;
        }
    }
    return std::nullopt;
}

// The reader's failure in words for the user.
std::string reden_van(const nlohmann::ordered_json::exception& e)
{
    const std::string tekst = e.what();
    if (tekst.find("UTF-8") != std::string::npos) return "geen geldige UTF-8";
    if (tekst.find("number overflow") != std::string::npos) return "getal te groot";
    if (tekst.find("end of input") != std::string::npos) return "onverwacht einde";
    return "geen geldige JSON";
}

} // namespace

Jsonfout::Jsonfout(const std::filesystem::path& pad, std::size_t r, std::string waarom)
    : std::runtime_error(pad_tekst(pad) + (r > 0 ? ": regel " + std::to_string(r) : std::string()) + ": " + waarom),
      regel(r), reden(std::move(waarom))
{
}

nlohmann::ordered_json lees_json(const std::filesystem::path& pad)
{
    // Opening a FIFO or a device could wait for ever, or read without end.
    std::error_code fout;
    const auto soort = std::filesystem::status(pad, fout);
    if (std::filesystem::is_directory(soort)) throw Jsonfout(pad, 0, "is een map, geen bestand");
    if (std::filesystem::exists(soort) && !std::filesystem::is_regular_file(soort))
        throw Jsonfout(pad, 0, "geen gewoon bestand");
    std::ifstream bestand(pad, std::ios::binary);
    if (!bestand) throw Jsonfout(pad, 0, systeemfout_tekst(errno));
    // One byte more than allowed tells a file that is too large without reading it whole.
    std::string inhoud(JSON_GROOTTE_MAX + 1, '\0');
    bestand.read(inhoud.data(), static_cast<std::streamsize>(inhoud.size()));
    if (bestand.bad()) throw Jsonfout(pad, 0, systeemfout_tekst(errno));
    inhoud.resize(static_cast<std::size_t>(bestand.gcount()));
    if (inhoud.size() > JSON_GROOTTE_MAX)
        throw Jsonfout(pad, 0, "groter dan " + std::to_string(JSON_GROOTTE_MAX / 1024) + " KiB");
    // The JSON reader would skip a byte-order mark; this program's files must
    // not have one.
    if (inhoud.starts_with("\xEF\xBB\xBF")) throw Jsonfout(pad, 1, "begint met een byte-order mark (BOM)");
    if (const auto plaats = te_diep(inhoud))
        throw Jsonfout(pad, regel_van(inhoud, *plaats), "dieper dan " + std::to_string(JSON_DIEPTE_MAX) + " niveaus");
    try {
        // The reader rejects bytes that are not valid UTF-8.
        return nlohmann::ordered_json::parse(inhoud);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw Jsonfout(pad, regel_van(inhoud, e.byte > 0 ? e.byte - 1 : 0), reden_van(e));
    } catch (const nlohmann::ordered_json::exception& e) {
        // A number too large names itself in quotes: its line is where it stands.
        const std::string tekst = e.what();
        const auto begin = tekst.find('\'');
        const auto eind = begin == std::string::npos ? begin : tekst.find('\'', begin + 1);
        const auto plaats = eind == std::string::npos ? eind : inhoud.find(tekst.substr(begin + 1, eind - begin - 1));
        throw Jsonfout(pad, plaats == std::string::npos ? 0 : regel_van(inhoud, plaats), reden_van(e));
    }
}
