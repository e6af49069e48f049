// The audio library's start hangs on a frozen JACK server (its probe waits for
// the server's answer): the window still closes at once, on a server of this
// test's own.
#include <cstdlib>
#include <gtest/gtest.h>

#include "jack_wacht.h"
#include "steun/venster.h"

namespace {

const std::string SERVER = "korvel-start-hangt";

TEST(StartHangt, SluitenWachtNietOpDeGeluidsbibliotheek)
{
    ASSERT_EQ(server("start", SERVER), 0);
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    const std::string pid = server_pid(SERVER);
    ASSERT_EQ(std::system(("kill -STOP " + pid).c_str()), 0);

    // The window starts the audio library itself, as the program does.
    Startkeuzes keuzes = echte_keuzes();
    keuzes.heeft_audio = std::nullopt;
    auto m = std::make_unique<Meter>(Schalen(), keuzes);
    draai(1.0);
    EXPECT_EQ(tekst_van(m.get(), "status"), "bron openen");

    const double voor = monotoon();
    m->close();
    m.reset();
    const double sluiten = monotoon() - voor;
    std::printf("sluiten %.3f s\n", sluiten);
    // Before, the close waited for the probe for as long as the server stayed
    // frozen; the bound only tells "returns" from "hangs".
    EXPECT_LT(sluiten, 1.5);

    ASSERT_EQ(std::system(("kill -CONT " + pid).c_str()), 0);
    server("stop", SERVER);
}

} // namespace
