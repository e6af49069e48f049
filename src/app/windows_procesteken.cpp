#include "app/procesteken.h"

#include <string>

#include <windows.h>

namespace {

// Throttling stays for everything else (efficiency mode, a slower CPU);
// only the timer resolution is kept. A Windows that does not know the flag
// refuses the call, which changes nothing.
void houd_tijdmaat()
{
    PROCESS_POWER_THROTTLING_STATE stand{};
    stand.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    stand.ControlMask = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
    stand.StateMask = 0;
    SetProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &stand, sizeof stand);
}

} // namespace

Procesteken::Procesteken()
{
    houd_tijdmaat();
    mutex = CreateMutexW(nullptr, FALSE, (std::wstring(L"Global\\") + MUTEX_NAAM).c_str());
    mutex_sessie = CreateMutexW(nullptr, FALSE, (std::wstring(L"Local\\") + MUTEX_NAAM).c_str());
}

Procesteken::~Procesteken()
{
    if (mutex) CloseHandle(mutex);
    if (mutex_sessie) CloseHandle(mutex_sessie);
}
