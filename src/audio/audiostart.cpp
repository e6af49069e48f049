#include "audio/audiostart.h"

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/terug.h"

Audiostart::Audiostart(QObject* ouder) : QObject(ouder) {}

void Audiostart::begin()
{
    audiodraad::doe([eigenaar = QPointer<Audiostart>(this)] {
        const bool ok = start_geluidsbibliotheek();
        terug_naar(eigenaar, [ok](Audiostart& a) { emit a.gestart(ok); });
    });
}
