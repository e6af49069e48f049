// The end of the Windows session, for a run without a window: the close runs
// once, before the end goes on. Under Xvfb: Wine makes no window, hidden or
// not, without its display driver. The console's events are not tried: this
// Wine refuses GenerateConsoleCtrlEvent.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/sessie_einde.h"

namespace {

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

// taskkill without /F posts WM_CLOSE to every top-level window of the
// process: the hidden window stays and the run closes, once.
TEST(SessieEinde, WmCloseSluitEenmaalEnHoudtHetVenster)
{
    int gesloten = 0;
    const auto einde = bij_sessie_einde([&] { ++gesloten; });
    ASSERT_NE(einde, nullptr);
    const HWND venster = FindWindowW(L"KorvelSessieEinde", nullptr);
    ASSERT_NE(venster, nullptr);
    SendMessageW(venster, WM_CLOSE, 0, 0);
    EXPECT_EQ(gesloten, 1);
    EXPECT_TRUE(IsWindow(venster));
    SendMessageW(venster, WM_CLOSE, 0, 0);
    SendMessageW(venster, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(gesloten, 1);
}

} // namespace
