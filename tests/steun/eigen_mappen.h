// A private program folder and a private working folder (where the resource
// folder, the empty path, resolves) for the life of one test.
#pragma once

#include <QTemporaryDir>
#include <filesystem>

#include "settings/mappen.h"

struct EigenMappen {
    EigenMappen() : oude_map(std::filesystem::current_path())
    {
        zet_eigen_map(programma.path().toStdString());
        std::filesystem::current_path(bron.path().toStdString());
    }
    ~EigenMappen() { std::filesystem::current_path(oude_map); }

    QTemporaryDir programma;
    QTemporaryDir bron;
    std::filesystem::path oude_map;
};
