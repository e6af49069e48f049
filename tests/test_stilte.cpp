// While an audio-layer call runs inside a Stilte guard, what the library
// writes to the standard error stream stays off the terminal; everything
// before and after, and all of standard output, gets through.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "audio/geluidsbibliotheek.h"

namespace {

TEST(Stilte, HoudtFoutuitvoerAlleenTijdensDeWachtStil)
{
    // Standard error into a file of the test's own, before the first guard.
    QTemporaryFile bestand;
    ASSERT_TRUE(bestand.open());
    std::fflush(stderr);
    const int oud = dup(STDERR_FILENO);
    dup2(bestand.handle(), STDERR_FILENO);

    std::fputs("voor\n", stderr);
    {
        const Stilte buiten;
        std::fputs("bibliotheek 1\n", stderr);
        std::thread ander([] {
            const Stilte binnen;
            std::fputs("bibliotheek 2\n", stderr);
        });
        ander.join();
        std::fputs("bibliotheek 3\n", stderr);
    }
    std::fputs("na\n", stderr);
    std::fflush(stderr);
    dup2(oud, STDERR_FILENO);
    close(oud);

    std::ifstream in(bestand.fileName().toStdString());
    std::stringstream inhoud;
    inhoud << in.rdbuf();
    EXPECT_EQ(inhoud.str(), "voor\nna\n");
}

} // namespace
