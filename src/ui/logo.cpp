#include "ui/logo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <stdexcept>

#include "settings/mappen.h"
#include "ui/lanczos.h"

namespace {

// The newest candidate of one folder. A folder that cannot be listed yields
// nothing; a candidate whose time cannot be read makes the whole folder count
// as having none.
std::optional<QString> nieuwste_in(const QDir& map)
{
    // The name filter ignores case, so "LOGO.PNG" counts on every system.
    const auto gevonden =
        map.entryInfoList({"*.png"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    std::optional<QFileInfo> beste;
    for (const QFileInfo& info : gevonden) {
        if (!info.fileName().toLower().contains("logo")) continue;
        const QDateTime tijd = info.lastModified();
        if (!tijd.isValid()) return std::nullopt;
        if (!beste || tijd > beste->lastModified()) beste = info;
    }
    if (!beste) return std::nullopt;
    return beste->filePath();
}

// The bounding box of the pixels that are not fully transparent; empty when
// there are none.
QRect zichtbaar_deel(const QImage& rgba)
{
    int links = rgba.width(), rechts = -1, boven = rgba.height(), onder = -1;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* rij = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (rij[x * 4 + 3] == 0) continue;
            links = std::min(links, x);
            rechts = std::max(rechts, x);
            boven = std::min(boven, y);
            onder = std::max(onder, y);
        }
    }
    if (rechts < 0) return {};
    return QRect(QPoint(links, boven), QPoint(rechts, onder));
}

// The precise way: crop to the visible part, then Lanczos to the height.
// Returns a null image when any step fails.
QImage laad_logo_precies(const QString& pad, int hoogte)
{
    QImage beeld = QImage(pad).convertToFormat(QImage::Format_RGBA8888);
    if (beeld.isNull()) return {};
    const QRect deel = zichtbaar_deel(beeld);
    if (!deel.isEmpty()) beeld = beeld.copy(deel);
    if (beeld.isNull()) return {};
    // nearbyint rounds an exact half to the even neighbour.
    const double breedte = std::nearbyint(static_cast<double>(beeld.width()) * hoogte / beeld.height());
    return lanczos(beeld, static_cast<int>(std::max(1.0, breedte)), hoogte);
}

} // namespace

std::optional<QString> zoek_logo()
{
    for (const auto& map : zoek_mappen()) {
        if (auto pad = nieuwste_in(QDir(map))) return pad;
    }
    return std::nullopt;
}

QImage laad_logo_eenvoudig(const QString& pad, int hoogte)
{
    QImage beeld(pad);
    if (beeld.isNull()) throw std::runtime_error("logo niet te laden: " + pad.toStdString());
    const int k = std::max(1, beeld.height() / hoogte);
    if (k == 1) return beeld;
    const QImage bron = beeld.convertToFormat(QImage::Format_ARGB32);
    QImage doel((bron.width() + k - 1) / k, (bron.height() + k - 1) / k, QImage::Format_ARGB32);
    if (bron.isNull() || doel.isNull()) throw std::runtime_error("logo te groot: " + pad.toStdString());
    for (int y = 0; y < doel.height(); ++y) {
        const auto* van = reinterpret_cast<const QRgb*>(bron.constScanLine(y * k));
        auto* naar = reinterpret_cast<QRgb*>(doel.scanLine(y));
        for (int x = 0; x < doel.width(); ++x)
            naar[x] = van[static_cast<std::ptrdiff_t>(x) * k];
    }
    return doel;
}

QImage laad_logo(const QString& pad, int hoogte)
{
    if (hoogte < 1) throw std::runtime_error("logohoogte moet minstens 1 zijn");
    try {
        QImage beeld = laad_logo_precies(pad, hoogte);
        if (!beeld.isNull()) return beeld;
    } catch (const std::exception&) {
        // Mostly no memory for resampling a huge image; the plain loader
        // needs far less.
    }
    return laad_logo_eenvoudig(pad, hoogte);
}

QPixmap logo_voor_scherm(const QString& pad, const QImage& logo, double dpr)
{
    if (dpr == 1.0 || logo.isNull()) return QPixmap::fromImage(logo);
    try {
        QPixmap scherp = QPixmap::fromImage(laad_logo(pad, static_cast<int>(std::lround(logo.height() * dpr))));
        scherp.setDevicePixelRatio(dpr);
        return scherp;
    } catch (const std::exception&) {
        return QPixmap::fromImage(logo);
    }
}
