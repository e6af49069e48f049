#include <QApplication>
#include <gtest/gtest.h>

#include "steun/eigen_mappen.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // No test reads or writes files beside the test binary or in the folder
    // it was started from; a test that needs particular folders sets its own.
    EigenMappen mappen;
    return RUN_ALL_TESTS();
}
