#include "audio/audiostart.h"

#include <QCoreApplication>
#include <QPointer>

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"

Audiostart::Audiostart(QObject* ouder) : QObject(ouder) {}

void Audiostart::begin()
{
    audiodraad::doe([eigenaar = QPointer<Audiostart>(this)] {
        const bool ok = start_geluidsbibliotheek();
        // The QPointer is only read on the GUI thread, where this object lives.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [eigenaar, ok] {
                    if (eigenaar) emit eigenaar->gestart(ok);
                },
                Qt::QueuedConnection);
        }
    });
}
