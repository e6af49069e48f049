#include <QApplication>
#include <gtest/gtest.h>

#include "steun/eigen_mappen.h"
#include "steun/komma.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("KORVEL_VERWACHT_KOMMA")) {
        // The run under the Dutch locale proves nothing unless the C library
        // really writes a decimal comma now.
        char proef[8];
        std::snprintf(proef, sizeof proef, "%.1f", 1.5);
        if (std::strcmp(proef, "1,5") != 0) {
            std::fprintf(stderr, "the Dutch locale is not active: 1.5 prints as %s\n", proef);
            return 1;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    // No test reads or writes files beside the test binary or in the folder
    // it was started from; a test that needs particular folders sets its own.
    EigenMappen mappen;
    return RUN_ALL_TESTS();
}
