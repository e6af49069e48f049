#include "app/rapport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "bestand/padtekst.h"
#include "bestand/systeemfout.h"
#include "ui/rapporttekening.h"

namespace {

// A folder the toolkit names, as the system spells it.
std::filesystem::path als_pad(const QString& tekst)
{
#ifdef _WIN32
    return std::filesystem::path(tekst.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(tekst).toStdString());
#endif
}

// A name built of the path's own bytes (Linux) or UTF-16 units (Windows):
// nothing is converted, so a name that is not valid UTF-8 stays as it is.
std::filesystem::path::string_type als_naam(const QString& ascii)
{
    const std::string tekst = ascii.toStdString();
    return std::filesystem::path::string_type(tekst.begin(), tekst.end());
}

int verschuiving(std::int64_t s) { return QDateTime::fromSecsSinceEpoch(s).offsetFromUtc(); }

// The reason of a failed call in words for the user.
std::string reden(const std::error_code& fout) { return systeemfout_tekst(fout.default_error_condition().value()); }

// Writes the bytes whole or not at all: into a file beside it, renamed into
// place once complete. The reason of a failure, empty on success.
std::string schrijf(const std::filesystem::path& pad, const QByteArray& inhoud)
{
    std::error_code fout;
    std::filesystem::create_directories(pad.parent_path(), fout);
    if (!std::filesystem::is_directory(pad.parent_path(), fout)) return "map niet te maken";
    std::filesystem::path tijdelijk = pad;
    tijdelijk += ".deel";
    {
        errno = 0;
        std::ofstream bestand(tijdelijk, std::ios::binary | std::ios::trunc);
        if (!bestand) return systeemfout_tekst(errno);
        bestand.write(inhoud.constData(), inhoud.size());
        bestand.close();
        if (!bestand) {
            const int schrijffout = errno;
            std::filesystem::remove(tijdelijk, fout);
            return systeemfout_tekst(schrijffout);
        }
    }
    std::filesystem::rename(tijdelijk, pad, fout);
    if (fout) {
        std::error_code geen;
        std::filesystem::remove(tijdelijk, geen);
        return reden(fout);
    }
    return {};
}

} // namespace

std::filesystem::path rapport_pad(std::int64_t wand, const std::filesystem::path* log)
{
    const QString stempel = QDateTime::fromMSecsSinceEpoch(wand).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::filesystem::path map;
    std::filesystem::path::string_type naam;
    if (log) {
        map = log->parent_path();
        naam = log->stem().native() + als_naam(QStringLiteral("-rapport-") + stempel);
    } else {
        QString documenten = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documenten.isEmpty()) documenten = QDir::homePath();
        map = als_pad(documenten);
        naam = als_naam(QStringLiteral("korvel-rapport-") + stempel);
    }
    if (map.empty()) map = ".";
    std::filesystem::path pad = map / (naam + als_naam(QStringLiteral(".png")));
    std::error_code fout;
    for (int n = 2; std::filesystem::exists(pad, fout); ++n)
        pad = map / (naam + als_naam(QStringLiteral("-%1.png").arg(n)));
    // As the system writes paths, so the status line shows it too.
    pad.make_preferred();
    return pad;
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
    const std::string fout =
        teken_rapport(run.historie(), r).save(&buffer, "PNG") ? schrijf(pad, png) : "afbeelding niet te maken";
    const QString naam = QString::fromStdString(pad_tekst(pad));
    if (fout.empty()) return QStringLiteral("rapport geschreven: ") + naam;
    return QStringLiteral("rapport niet te schrijven (%1): %2").arg(QString::fromStdString(fout), naam);
}
