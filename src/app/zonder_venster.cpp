#include "app/zonder_venster.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/einde.h"
#include "app/meetkern.h"
#include "app/sessie_einde.h"
#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/ingangenbeheer.h"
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

namespace {

bool start_audio(const char* hint)
{
    bool heeft_audio = false;
    audiodraad::doe_en_wacht([&heeft_audio] { heeft_audio = start_geluidsbibliotheek(); }, -1);
    if (!heeft_audio) std::fprintf(stderr, "%s ontbreekt: %s\n", GELUIDSBIBLIOTHEEK, hint);
    return heeft_audio;
}

// Runs until the system or the session asks for the end; `sluit` ends the
// run as a close of the window does, and may be called more than once.
void draai_tot_einde(const std::function<void()>& sluit)
{
    const auto sessie = bij_sessie_einde([sluit] {
        sluit();
        QCoreApplication::quit();
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [sluit] {
        sluit();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    sluit();
}

} // namespace

int draai_zonder_venster(const Schalen& schalen, Startkeuzes keuzes, const char* hint)
{
    if (!start_audio(hint)) return 1;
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
    draai_tot_einde([&kern] { kern.sluit(std::nullopt); });
    return 0;
}

int draai_feeds(const Schalen& schalen, Startkeuzes keuzes, const std::vector<Feed>& feeds, const char* hint)
{
    if (!start_audio(hint)) return 1;
    const Bewaarde_instellingen instellingen = open_instellingen(instellingen_pad());
    if (instellingen.kapot) {
        const QString regel = QStringLiteral("%1: %2").arg(QString::fromLatin1(INSTELLINGEN_BESTAND),
                                                           QString::fromStdString(*instellingen.kapot));
        schrijf_regel(regel);
        std::fprintf(stderr, "%s\n", regel.toUtf8().constData());
    }
    std::unique_ptr<Metriekdienst> metriek;
    if (keuzes.metriek) {
        metriek = std::make_unique<Metriekdienst>(KORVEL_VERSIE);
        if (auto fout = metriek->start(*keuzes.metriek)) {
            std::fprintf(stderr, "metrics: %s\n", fout->c_str());
            return 1;
        }
    }
    // The input list outlives every engine that follows it.
    Ingangenbeheer ingangen;
    std::vector<std::unique_ptr<Meetkern>> kernen;
    for (const Feed& feed : feeds) {
        Startkeuzes k = keuzes;
        k.apparaat = feed.ingang;
        k.stilte = feed.stilte;
        k.stilte_drempel = feed.stilte_drempel;
        k.log = feed.log;
        if (feed.doel) k.doel = feed.doel;
        k.luidheid = keuzes.luidheid || feed.doel || feed.luidheidsalarm;
        k.luidheidsalarm = feed.luidheidsalarm;
        k.metriek.reset();
        k.bewaar_instellingen = false;
        k.heeft_audio = true;
        k.zonder_venster = true;
        k.proefbeeld = false;
        k.cyclus = false;
        auto kern = std::make_unique<Meetkern>(schalen, std::move(k), nullptr,
                                               Kerndelen{&ingangen, metriek.get(), &instellingen, feed.naam});
        const QString naam = QString::fromStdString(feed.naam);
        QObject::connect(kern.get(), &Meetkern::bericht, kern.get(),
                         [naam](const QString& tekst) { schrijf_regel(naam + QStringLiteral(": ") + tekst); });
        kernen.push_back(std::move(kern));
    }
    const auto sluit = [&kernen, &metriek] {
        for (auto& kern : kernen)
            kern->sluit(std::nullopt);
        // After every feed's last line and report.
        if (metriek) metriek->stop();
    };
    bij_einde(sluit);
    for (auto& kern : kernen)
        kern->begin();
    // One display cycle for all feeds, 20 ms after the end of the last.
    QTimer cyclus;
    cyclus.setSingleShot(true);
    cyclus.setInterval(20);
    cyclus.setTimerType(Qt::PreciseTimer);
    QObject::connect(&cyclus, &QTimer::timeout, &cyclus, [&kernen, &cyclus] {
        for (auto& kern : kernen) {
            if (kern->gesloten()) return;
            kern->tik();
        }
        cyclus.start();
    });
    cyclus.start();
    draai_tot_einde(sluit);
    return 0;
}
