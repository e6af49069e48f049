#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "steun/eigen_mappen.h"
#include "steun/komma.h"

int main(int argc, char** argv)
{
    // Qt's offscreen screen is 800 x 600 unless told otherwise, smaller than
    // the window's start size, which the window fits to the screen: the tests
    // get a common desktop screen. The file's path is given relative, as the
    // platform's options are split at every colon, a drive's too.
    QTemporaryFile scherm(QStringLiteral("korvel-scherm-XXXXXX.json"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QByteArray keuze = "offscreen";
        if (scherm.open()) {
            scherm.write(R"({"screens": [{"name": "scherm", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
            scherm.close();
            keuze += ":configfile=" + QDir::current().relativeFilePath(scherm.fileName()).toUtf8();
        }
        qputenv("QT_QPA_PLATFORM", keuze);
    }
    QApplication app(argc, argv);
    if (!komma_zoals_verwacht()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    // No test reads or writes files beside the test binary or in the folder
    // it was started from; a test that needs particular folders sets its own.
    EigenMappen mappen;
    return RUN_ALL_TESTS();
}
