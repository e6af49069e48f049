#include "app/rapport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "ui/rapporttekening.h"

namespace {

QString padtekst(const std::filesystem::path& pad) { return QString::fromStdU16String(pad.u16string()); }
std::filesystem::path als_pad(const QString& tekst) { return std::filesystem::path(tekst.toStdU16String()); }

int verschuiving(std::int64_t s) { return QDateTime::fromSecsSinceEpoch(s).offsetFromUtc(); }

// Writes the bytes whole or not at all; the reason of a failure, empty on success.
QString schrijf(const QString& pad, const QByteArray& inhoud)
{
    const QString map = QFileInfo(pad).absolutePath();
    if (!QDir().mkpath(map)) return QStringLiteral("map niet te maken");
    QSaveFile bestand(pad);
    if (!bestand.open(QIODevice::WriteOnly)) return bestand.errorString();
    if (bestand.write(inhoud) != inhoud.size()) return bestand.errorString();
    if (!bestand.commit()) return bestand.errorString();
    return {};
}

} // namespace

std::filesystem::path rapport_pad(std::int64_t wand, const std::filesystem::path* log)
{
    const QString stempel = QDateTime::fromMSecsSinceEpoch(wand).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString map, naam;
    if (log) {
        map = padtekst(log->parent_path());
        naam = padtekst(log->stem()) + QStringLiteral("-rapport-") + stempel;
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

QString schrijf_rapport(const Luidheidsrun& run, const Luidheidwaarden* waarden, const std::string& ingang,
                        std::int64_t wand, const std::filesystem::path* log)
{
    Rapportgegevens r;
    if (waarden) r.waarden = *waarden;
    r.hoogste_kort = run.historie().hoogste_kort();
    r.doel = run.doel();
    r.ingang = ingang;
    r.begin_s = run.begin_ms() / 1000;
    r.eind_s = wand / 1000;
    r.verschuiving_begin = verschuiving(r.begin_s);
    r.verschuiving_eind = verschuiving(r.eind_s);

    const std::filesystem::path pad = rapport_pad(wand, log);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString fout;
    if (!teken_rapport(run.historie(), r).save(&buffer, "PNG")) {
        fout = QStringLiteral("afbeelding niet te maken");
    } else {
        fout = schrijf(padtekst(pad), png);
    }
    if (fout.isEmpty()) return QStringLiteral("rapport geschreven: ") + padtekst(pad);
    return QStringLiteral("rapport niet te schrijven (%1): %2").arg(fout, padtekst(pad));
}
