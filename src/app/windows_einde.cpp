#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <thread>
#include <windows.h>

#include "app/einde.h"

namespace {

std::function<void()>* bij_het_einde = nullptr;
std::atomic<bool> klaar{false};

// Runs on a thread the system starts for the event. Windows ends the process
// when the handler returns from a close, log-off or shut-down event (or after
// about five seconds), so the handler waits for the end to be done first.
BOOL WINAPI bij_gebeurtenis(DWORD soort)
{
    switch (soort) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [] {
                if (bij_het_einde && !klaar.load()) (*bij_het_einde)();
                klaar.store(true);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    for (int i = 0; i < 450 && !klaar.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TRUE;
}

} // namespace

void bij_einde(std::function<void()> einde)
{
    bij_het_einde = new std::function<void()>(std::move(einde));
    SetConsoleCtrlHandler(bij_gebeurtenis, TRUE);
}
