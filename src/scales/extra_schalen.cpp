#include "scales/extra_schalen.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "scales/schalen.h"
#include "settings/mappen.h"

namespace {

// An entry counts when it is there in any form. When the test itself fails
// for another reason than absence, the entry is taken as present, so that
// reading it reports the problem instead of it being silently passed over.
bool bestaat(const std::filesystem::path& pad)
{
    std::error_code fout;
    const auto status = std::filesystem::symlink_status(pad, fout);
    if (fout) return fout != std::errc::no_such_file_or_directory && fout != std::errc::not_a_directory;
    return status.type() != std::filesystem::file_type::not_found;
}

} // namespace

std::optional<std::filesystem::path> zoek_bestand(const std::string& naam)
{
    for (const auto& map : zoek_mappen()) {
        auto pad = map / naam;
        if (bestaat(pad)) return pad;
    }
    return std::nullopt;
}

void laad_extra_schalen()
{
    const auto pad = zoek_bestand("schalen.json");
    if (!pad) return;
    try {
        // The reader keeps a name that occurs twice at its first place with its
        // last record, as the merge wants.
        const Json extra = lees_json(*pad);
        if (!extra.is_object()) {
            throw std::runtime_error(std::string("verwacht een object, gevonden: ") + extra.type_name());
        }
        // Known names keep their place in the table; new ones go to its end.
        for (const auto& [naam, record] : extra.items())
            SCHALEN[naam] = record;
    } catch (const std::exception& e) {
        std::printf("schalen.json overgeslagen: %s\n", e.what());
        std::fflush(stdout);
    }
}
