// For tests of the built program without a window: a copy of it in a folder
// of its own (its settings file goes there), started without any display,
// and its lines on standard output as they come.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "steun/wacht.h"

struct ZonderVenster {
    QTemporaryDir map;
    QProcess p;
    QString uit;

    void start(const QStringList& args, QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment())
    {
        const QString kopie = QDir(map.path()).filePath("korvel-meter");
        QFile::copy(KORVEL_PROGRAMMA, kopie);
        for (const char* naam : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            omgeving.remove(naam);
        p.setProcessEnvironment(omgeving);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(kopie, args);
        ASSERT_TRUE(p.waitForStarted());
    }
    // Waits until standard output holds `deel` after its first `vanaf` characters.
    bool wacht_op_regel(const QString& deel, double seconden, qsizetype vanaf = 0)
    {
        return wacht_tot(
            [&] {
                uit += QString::fromUtf8(p.readAllStandardOutput());
                return uit.indexOf(deel, vanaf) >= 0;
            },
            seconden);
    }
};
