// A private program folder, a private working folder (where the resource
// folder, the empty path, resolves) and a private configuration home for the
// life of one test.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <filesystem>

#include "settings/mappen.h"

struct EigenMappen {
    EigenMappen() : oude_map(std::filesystem::current_path()), oude_config(qgetenv("XDG_CONFIG_HOME"))
    {
        zet_eigen_map(programma.path().toStdString());
        std::filesystem::current_path(bron.path().toStdString());
        // A program folder without write access sends the settings to the
        // user's configuration folder; never the real one of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    ~EigenMappen()
    {
        std::filesystem::current_path(oude_map);
        if (oude_config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oude_config);
    }

    QTemporaryDir programma;
    QTemporaryDir bron;
    QTemporaryDir config;
    std::filesystem::path oude_map;
    QByteArray oude_config;
};
