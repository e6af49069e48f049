#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bestand/aanvulbestand.h"
#include "bestand/systeemfout.h"

namespace {

std::string reden(int fout)
{
    switch (fout) {
    case ENOENT:
    case ENOTDIR:
        return "map bestaat niet";
    case EACCES:
    case EPERM:
        return "geen schrijfrecht";
    case ENXIO:
        return GEEN_GEWOON_BESTAND;
    default:
        return systeemfout_tekst(fout);
    }
}

} // namespace

std::optional<std::string> Aanvulbestand::schrijf(const std::string& kop, const std::string& regel) const
{
    // Without waiting: a FIFO without a reader refuses at once (ENXIO)
    // instead of blocking until one comes; with one, it is refused below.
    const int fd = ::open(plek.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return reden(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int fout = errno;
        ::close(fd);
        return reden(fout);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return GEEN_GEWOON_BESTAND;
    }
    const std::string tekst = st.st_size == 0 ? kop + regel : regel;
    const ssize_t geschreven = ::write(fd, tekst.data(), tekst.size());
    const int fout = errno;
    std::optional<std::string> uitkomst;
    if (geschreven != static_cast<ssize_t>(tekst.size())) {
        // Only this line's own bytes are taken back.
        const bool teruggenomen = geschreven <= 0 || ::ftruncate(fd, st.st_size) == 0;
        uitkomst = reden(geschreven < 0 ? fout : ENOSPC);
        if (!teruggenomen) *uitkomst += ", halve regel achtergebleven";
    }
    if (::close(fd) != 0 && !uitkomst) uitkomst = reden(errno);
    return uitkomst;
}
