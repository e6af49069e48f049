#include "settings/mappen.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::filesystem::path uitvoerbaar_bestand()
{
#ifdef _WIN32
    std::wstring pad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, pad.data(), static_cast<DWORD>(pad.size()));
        if (n == 0) return {};
        if (n < pad.size()) {
            pad.resize(n);
            return pad;
        }
        pad.resize(pad.size() * 2);
    }
#else
    std::error_code fout;
    auto pad = std::filesystem::read_symlink("/proc/self/exe", fout);
    return fout ? std::filesystem::path{} : pad;
#endif
}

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

bool geinstalleerd()
{
    const auto eigen = eigen_map();
#ifdef _WIN32
    // The installer leaves its uninstaller beside the program, and keeps it
    // under Program Files, which only an administrator can write.
    std::error_code geen;
    return std::filesystem::is_regular_file(eigen / "Uninstall.exe", geen) || !schrijfbaar(eigen);
#else
    std::error_code geen;
    return eigen.filename() == "bin" &&
           std::filesystem::is_regular_file(
               eigen.parent_path() / "share" / "applications" / (std::string(PROGRAMMA_ID) + ".desktop"), geen);
#endif
}

std::filesystem::path gedeelde_map()
{
#ifdef _WIN32
    return {};
#else
    return geinstalleerd() ? eigen_map().parent_path() / "share" : std::filesystem::path{};
#endif
}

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
