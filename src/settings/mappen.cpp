#include "settings/mappen.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>

#include "settings/platform_mappen.h"

namespace {

std::optional<std::filesystem::path>& vervangen_map()
{
    static std::optional<std::filesystem::path> map;
    return map;
}

} // namespace

std::filesystem::path eigen_map()
{
    if (vervangen_map()) return *vervangen_map();
    // The program does not move while it runs, so the folder is looked up once.
    static const std::filesystem::path map = uitvoerbaar_bestand().parent_path();
    return map;
}

void zet_eigen_map(const std::filesystem::path& map) { vervangen_map() = map; }

std::filesystem::path bron_map() { return geinstalleerd() ? gebruikers_map() : std::filesystem::path{}; }

bool schrijfbaar(const std::filesystem::path& map)
{
    QTemporaryFile proef(QFile(map / ".schrijfproef-XXXXXX").fileName());
    return proef.open();
}

std::filesystem::path gebruikers_map()
{
    const QString map = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (map.isEmpty()) return {};
    return QFile(map).filesystemFileName();
}

std::filesystem::path instellingen_map()
{
    const auto eigen = eigen_map();
    if (!geinstalleerd() && schrijfbaar(eigen)) return eigen;
    const auto gebruiker = gebruikers_map();
    // Should the system name no configuration folder, the program folder is
    // all there is; without write access its settings are read but not kept.
    return gebruiker.empty() ? eigen : gebruiker;
}

std::vector<std::filesystem::path> zoek_mappen()
{
    std::vector<std::filesystem::path> mappen{eigen_map()};
    for (auto map : {instellingen_map(), bron_map()}) {
        if (std::find(mappen.begin(), mappen.end(), map) == mappen.end()) mappen.push_back(std::move(map));
    }
    return mappen;
}
