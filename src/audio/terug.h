// The one way back from another thread (the audio thread, a device watch) to
// the GUI thread: the task runs there later, on the owner if it still exists.
// The QPointer is only read on the GUI thread, where the owner lives.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <utility>

// Runs taak(*eigenaar) on the GUI thread; when the owner has gone by then,
// runs anders() instead.
template <class T, class Taak, class Anders>
void terug_naar(QPointer<T> eigenaar, Taak taak, Anders anders)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [eigenaar, taak = std::move(taak), anders = std::move(anders)]() mutable {
            if (eigenaar) {
                taak(*eigenaar);
            } else {
                anders();
            }
        },
        Qt::QueuedConnection);
}

template <class T, class Taak> void terug_naar(QPointer<T> eigenaar, Taak taak)
{
    terug_naar(std::move(eigenaar), std::move(taak), [] {});
}
