// The fixture of the folder tests: folders of the test's own for the program,
// the working folder and the user's configuration home.
#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <gtest/gtest.h>

#include "steun/eigen_mappen.h"

class MappenProef : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As main does; the user's folder is named after the program.
        QCoreApplication::setApplicationName(QStringLiteral("korvel-meter"));
        ASSERT_TRUE(mappen.programma.isValid() && mappen.bron.isValid() && mappen.config.isValid());
    }

    std::filesystem::path programma() const { return mappen.programma.path().toStdString(); }
    // The user's folder on Linux, where EigenMappen points the configuration
    // home; on Windows merely a folder beside the program's.
    std::filesystem::path gebruiker() const
    {
        return std::filesystem::path(mappen.config.path().toStdString()) / "korvel-meter";
    }
    std::filesystem::path bron() const { return mappen.bron.path().toStdString(); }

    EigenMappen mappen;
};
