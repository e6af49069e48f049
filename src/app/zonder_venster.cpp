#include "app/zonder_venster.h"

#include <QDateTime>
#include <QGuiApplication>
#include <cstdio>

#include "app/einde.h"
#include "app/meetkern.h"
#include "app/sessie_einde.h"
#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "metering/logregel.h"

namespace {

void schrijf_regel(const QString& tekst)
{
    const std::int64_t nu = QDateTime::currentSecsSinceEpoch();
    const int verschuiving = QDateTime::fromSecsSinceEpoch(nu).offsetFromUtc();
    std::printf("%s %s\n", log_tijd(nu, verschuiving).c_str(), tekst.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

void kies_platform_zonder_venster()
{
    // Nothing is drawn on a screen, and none may exist (a service, SSH); the
    // report is drawn into an image all the same.
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

int draai_zonder_venster(const Schalen& schalen, Startkeuzes keuzes, const char* hint)
{
    bool heeft_audio = false;
    audiodraad::doe_en_wacht([&heeft_audio] { heeft_audio = start_geluidsbibliotheek(); }, -1);
    if (!heeft_audio) {
        std::fprintf(stderr, "%s ontbreekt: %s\n", GELUIDSBIBLIOTHEEK, hint);
        return 1;
    }
    keuzes.heeft_audio = true;
    keuzes.zonder_venster = true;
    keuzes.proefbeeld = false;
    Meetkern kern(schalen, std::move(keuzes));
    QObject::connect(&kern, &Meetkern::bericht, &kern, &schrijf_regel);
    // Before the first line: whoever reads it may answer with SIGTERM at once.
    bij_einde([&kern] { kern.sluit(std::nullopt); });
    kern.begin();
    if (const auto& fout = kern.metriek_fout()) {
        std::fprintf(stderr, "%s\n", fout->toUtf8().constData());
        kern.sluit(std::nullopt);
        return 1;
    }
    const auto sessie = bij_sessie_einde([&kern] {
        kern.sluit(std::nullopt);
        QCoreApplication::quit();
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &kern, [&kern] {
        kern.sluit(std::nullopt);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    kern.sluit(std::nullopt);
    return 0;
}
