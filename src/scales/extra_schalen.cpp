#include "scales/extra_schalen.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "bestand/json_bestand.h"

namespace {

// An entry counts when it is a file or a folder, reached through any links.
// A broken link, or a pipe that reading would wait on for ever, is neither.
// When the test itself fails for another reason than absence, the entry is
// taken as present, so that reading it reports the problem instead of it
// being silently passed over.
bool bestaat(const std::filesystem::path& pad)
{
    std::error_code fout;
    const auto status = std::filesystem::status(pad, fout);
    if (fout) return fout != std::errc::no_such_file_or_directory && fout != std::errc::not_a_directory;
    return status.type() == std::filesystem::file_type::regular ||
           status.type() == std::filesystem::file_type::directory;
}

} // namespace

std::optional<std::filesystem::path> zoek_bestand(const std::string& naam,
                                                  const std::vector<std::filesystem::path>& mappen)
{
    for (const auto& map : mappen) {
        auto pad = map / naam;
        if (bestaat(pad)) return pad;
    }
    return std::nullopt;
}

void laad_extra_schalen(Schalen& schalen, const std::vector<std::filesystem::path>& mappen)
{
    const auto pad = zoek_bestand("schalen.json", mappen);
    if (!pad) return;
    try {
        // The reader keeps a name that occurs twice at its first place with its
        // last record, as the merge wants.
        const Json extra = lees_json(*pad);
        if (!extra.is_object()) {
            throw std::runtime_error(std::string("verwacht een object, gevonden: ") + extra.type_name());
        }
        schalen.voeg_samen(extra);
    } catch (const std::exception& e) {
        std::printf("schalen.json overgeslagen: %s\n", e.what());
        std::fflush(stdout);
    }
}
