// The main of the tests that link one library alone (the core, or the audio
// layer for its pure rules): no toolkit, so the user's locale is switched on
// here, as the toolkit does for the program.
#include <clocale>
#include <gtest/gtest.h>

#include "steun/komma.h"

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    if (!komma_zoals_verwacht()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
