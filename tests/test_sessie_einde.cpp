// The end of the Windows session and of the console, for a run without a
// window: the close runs once, on the thread that asked for it, before the
// end goes on. Windows only; Linux has nothing of it.
#include <gtest/gtest.h>

#include "app/sessie_einde.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32

TEST(SessieEinde, EindeVanDeSessieSluitEenmaal)
{
    int gesloten = 0;
    const auto einde = bij_sessie_einde([&] { ++gesloten; });
    ASSERT_NE(einde, nullptr);
    const HWND venster = FindWindowW(L"KorvelSessieEinde", nullptr);
    ASSERT_NE(venster, nullptr);
    EXPECT_FALSE(IsWindowVisible(venster));
    // Asked, and then told the end was called off: nothing closes.
    EXPECT_EQ(SendMessageW(venster, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageW(venster, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_EQ(gesloten, 0);
    // The end: the close has run when the message returns, once.
    SendMessageW(venster, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(gesloten, 1);
    SendMessageW(venster, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(gesloten, 1);
}

// Ctrl+Break in the console the run is attached to: the system's handler
// thread hands the close to this thread and waits for it.
TEST(SessieEinde, ConsoleGebeurtenisSluitOpDezeDraad)
{
    AllocConsole();
    const DWORD draad = GetCurrentThreadId();
    int gesloten = 0;
    DWORD op_draad = 0;
    const auto einde = bij_sessie_einde([&] {
        ++gesloten;
        op_draad = GetCurrentThreadId();
    });
    ASSERT_NE(einde, nullptr);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0));
    const ULONGLONG eind = GetTickCount64() + 5000;
    while (gesloten == 0 && GetTickCount64() < eind) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
        Sleep(10);
    }
    EXPECT_EQ(gesloten, 1);
    EXPECT_EQ(op_draad, draad);
}

#endif

} // namespace
