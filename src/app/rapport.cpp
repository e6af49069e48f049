// The loudness report: the panel's "Rapport", and the end of a logged run,
// write the history and the figures as a PNG.
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "app/logboek.h"
#include "app/meter.h"
#include "audio/opname.h"
#include "ui/luidheidspaneel.h"
#include "ui/rapporttekening.h"

namespace {

QString padtekst(const std::filesystem::path& pad) { return QString::fromStdU16String(pad.u16string()); }
std::filesystem::path als_pad(const QString& tekst) { return std::filesystem::path(tekst.toStdU16String()); }

int verschuiving(std::int64_t s) { return QDateTime::fromSecsSinceEpoch(s).offsetFromUtc(); }

} // namespace

// Beside the log with --log, else in the user's documents; a name of its
// own for each report, stamped with its local time.
std::filesystem::path Meter::rapport_pad() const
{
    const QString stempel = QDateTime::fromMSecsSinceEpoch(wandklok()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString map, naam;
    if (logboek) {
        map = padtekst(logboek->pad().parent_path());
        naam = padtekst(logboek->pad().stem()) + QStringLiteral("-rapport-") + stempel;
    } else {
        map = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (map.isEmpty()) map = QDir::homePath();
        naam = QStringLiteral("korvel-rapport-") + stempel;
    }
    if (map.isEmpty()) map = QStringLiteral(".");
    QString pad = QDir(map).filePath(naam + QStringLiteral(".png"));
    for (int n = 2; QFile::exists(pad); ++n)
        pad = QDir(map).filePath(naam + QStringLiteral("-%1.png").arg(n));
    // As the system writes paths, so the status line shows it so too.
    return als_pad(QDir::toNativeSeparators(pad));
}

void Meter::schrijf_rapport(bool bij_sluiten)
{
    Rapportgegevens r;
    if (beeld.toont_invoer()) r.waarden = invoer->luidheid()->lees();
    r.hoogste_kort = luidpaneel->geschiedenis().hoogste_kort();
    r.doel = luidpaneel->doel();
    r.ingang = audio_bekend ? keuze->currentText().toStdString() : bewaarde_ingang();
    r.begin_s = luid_begin / 1000;
    r.eind_s = wandklok() / 1000;
    r.verschuiving_begin = verschuiving(r.begin_s);
    r.verschuiving_eind = verschuiving(r.eind_s);

    const std::filesystem::path pad = rapport_pad();
    const bool gelukt = teken_rapport(luidpaneel->geschiedenis(), r).save(padtekst(pad), "PNG");
    const QString melding =
        (gelukt ? QStringLiteral("rapport geschreven: ") : QStringLiteral("rapport niet te schrijven: ")) +
        padtekst(pad);
    if (bij_sluiten) {
        std::printf("%s\n", melding.toUtf8().constData());
        std::fflush(stdout);
    } else {
        toon_status(melding);
    }
}
