#include "steun.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "settings/mappen.h"

namespace {

std::filesystem::path& eigen_programma_map()
{
    static std::filesystem::path map;
    return map;
}

} // namespace

void start_eigen_omgeving(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live as long as the process; the folder goes when it ends normally.
    static QApplication app(*argc, *argv);
    static QTemporaryDir programma;
    if (!programma.isValid()) {
        std::fprintf(stderr, "geen tijdelijke map: %s\n", qPrintable(programma.errorString()));
        std::exit(1);
    }
    eigen_programma_map() = programma.path().toStdString();
    zet_eigen_map(eigen_programma_map());
}

const std::filesystem::path& programma_map() { return eigen_programma_map(); }

std::filesystem::path schrijf_invoer(const char* naam, const std::uint8_t* data, std::size_t grootte)
{
    const auto pad = programma_map() / naam;
    std::ofstream uit(pad, std::ios::binary | std::ios::trunc);
    uit.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(grootte));
    uit.close();
    eis(uit.good(), "invoerbestand niet geschreven");
    return pad;
}

void eis(bool voorwaarde, const char* wat)
{
    if (voorwaarde) return;
    std::fprintf(stderr, "eis geschonden: %s\n", wat);
    std::abort();
}
