#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "app/einde.h"

namespace {

int pijp[2] = {-1, -1};

// Only what a signal handler may do: one write to the pipe.
extern "C" void bij_signaal(int)
{
    const char teken = 1;
    [[maybe_unused]] const auto n = write(pijp[1], &teken, 1);
}

} // namespace

void bij_einde(std::function<void()> einde)
{
    if (pipe2(pijp, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* melder = new QSocketNotifier(pijp[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(melder, &QSocketNotifier::activated, melder, [melder, einde = std::move(einde)] {
        melder->setEnabled(false);
        einde();
        QCoreApplication::quit();
    });
    struct sigaction actie{};
    actie.sa_handler = bij_signaal;
    sigemptyset(&actie.sa_mask);
    actie.sa_flags = SA_RESTART;
    for (int signaal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signaal, &actie, nullptr);
}
