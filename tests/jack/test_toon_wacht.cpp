// The tone to the output ticked while the audio layer is still starting: it
// waits for the answer and then plays, with no false reason on the way.
#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include "steun/eigen_mappen.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

TEST(ToonWacht, UitgangVoorHetAntwoordVanDeGeluidsbibliotheekWachtErOp)
{
    EigenMappen mappen;
    Startkeuzes keuzes;
    keuzes.heeft_audio = std::nullopt; // the window starts the audio layer itself
    Meter m(Schalen(), keuzes);
    auto* uit = kind<QCheckBox>(&m, "toon_uit");
    auto status = [&] { return tekst_van(&m, "status").toStdString(); };

    uit->click();
    EXPECT_TRUE(uit->isChecked());
    EXPECT_EQ(status(), "bron openen");

    ASSERT_TRUE(wacht_tot([&] { return kind<QComboBox>(&m, "ingang")->count() > 0; }, 10));
    // Long enough for the output's own watch to notice a tone that does not play.
    draai(2.0);
    EXPECT_TRUE(uit->isChecked()) << status();
    EXPECT_EQ(status().find("toon"), std::string::npos) << status();
    m.close();
}

} // namespace
