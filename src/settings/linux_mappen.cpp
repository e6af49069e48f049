// The program's folders on Linux.
#include <string>
#include <system_error>

#include "settings/mappen.h"
#include "settings/platform_mappen.h"

std::filesystem::path uitvoerbaar_bestand()
{
    std::error_code fout;
    auto pad = std::filesystem::read_symlink("/proc/self/exe", fout);
    return fout ? std::filesystem::path{} : pad;
}

bool geinstalleerd()
{
    const auto eigen = eigen_map();
    std::error_code geen;
    return eigen.filename() == "bin" &&
           std::filesystem::is_regular_file(
               eigen.parent_path() / "share" / "applications" / (std::string(PROGRAMMA_ID) + ".desktop"), geen);
}

std::filesystem::path gedeelde_map()
{
    return geinstalleerd() ? eigen_map().parent_path() / "share" : std::filesystem::path{};
}
