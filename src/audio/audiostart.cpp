#include "audio/audiostart.h"

#include "audio/geluidsbibliotheek.h"

Audiostart::Audiostart(QObject* ouder) : QObject(ouder) {}

Audiostart::~Audiostart()
{
    if (draad.joinable()) draad.join();
}

void Audiostart::begin()
{
    draad = std::thread([this] {
        const bool ok = start_geluidsbibliotheek();
        // Queued: the slot runs on the GUI thread, and not at all once this
        // object is gone (the destructor waits for this thread first).
        QMetaObject::invokeMethod(
            this, [this, ok] { emit gestart(ok); }, Qt::QueuedConnection);
    });
}
