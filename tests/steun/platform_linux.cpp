#include "steun/platform.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "settings/mappen.h"

std::filesystem::path installeer(const std::filesystem::path& prefix)
{
    const auto applications = prefix / "share" / "applications";
    std::filesystem::create_directories(applications);
    std::filesystem::create_directories(prefix / "bin");
    std::ofstream(applications / (std::string(PROGRAMMA_ID) + ".desktop"), std::ios::binary) << "[Desktop Entry]\n";
    zet_eigen_map(prefix / "bin");
    return prefix / "bin";
}

struct Schrijffout::Staat {
    rlimit voor{};
    void (*oude_afhandeling)(int) = nullptr;
};

Schrijffout::Schrijffout(const std::filesystem::path&) : staat(std::make_unique<Staat>())
{
    getrlimit(RLIMIT_FSIZE, &staat->voor);
    rlimit klein = staat->voor;
    klein.rlim_cur = 16;
    // Past the limit the system sends SIGXFSZ, which would end the test;
    // ignored, the write comes back short instead.
    staat->oude_afhandeling = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &klein);
}

Schrijffout::~Schrijffout()
{
    setrlimit(RLIMIT_FSIZE, &staat->voor);
    std::signal(SIGXFSZ, staat->oude_afhandeling);
}

void zet_tijd(const std::filesystem::path& pad, int seconden)
{
    const auto basis = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(pad, basis + std::chrono::seconds(seconden));
}
