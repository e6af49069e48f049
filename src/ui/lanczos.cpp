#include "ui/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double STRAAL = 3.0;

double sinc(double x)
{
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double kern(double x) { return std::abs(x) < STRAAL ? sinc(x) * sinc(x / STRAAL) : 0.0; }

// For one output pixel: the first source pixel it reads and the weights of it
// and the pixels after it.
struct Bijdrage {
    int eerste = 0;
    std::vector<float> gewicht;
};

// The filter is stretched when shrinking, so that every source pixel counts.
std::vector<Bijdrage> bijdragen(int bron, int doel)
{
    const double schaal = static_cast<double>(bron) / doel;
    const double rek = std::max(schaal, 1.0);
    const double steun = STRAAL * rek;
    std::vector<Bijdrage> uit(static_cast<std::size_t>(doel));
    for (int i = 0; i < doel; ++i) {
        const double midden = (i + 0.5) * schaal;
        const int van = std::max(0, static_cast<int>(std::floor(midden - steun)));
        const int tot = std::min(bron, static_cast<int>(std::ceil(midden + steun)));
        auto& b = uit[static_cast<std::size_t>(i)];
        b.eerste = van;
        double som = 0.0;
        for (int j = van; j < tot; ++j) {
            const double g = kern((j + 0.5 - midden) / rek);
            b.gewicht.push_back(static_cast<float>(g));
            som += g;
        }
        if (som != 0.0) {
            for (float& g : b.gewicht)
                g = static_cast<float>(g / som);
        }
    }
    return uit;
}

std::uint8_t als_byte(float v, float hoogst)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, hoogst)));
}

} // namespace

QImage lanczos(const QImage& beeld, int breedte, int hoogte)
{
    if (beeld.isNull() || breedte < 1 || hoogte < 1) return {};
    const QImage bron = beeld.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (bron.isNull()) return {};
    const int bw = bron.width();
    const int bh = bron.height();

    // Across: every source row to the new width.
    const auto kolommen = bijdragen(bw, breedte);
    std::vector<float> tussen(static_cast<std::size_t>(bh) * breedte * 4);
    for (int y = 0; y < bh; ++y) {
        const uchar* rij = bron.constScanLine(y);
        float* uit = &tussen[static_cast<std::size_t>(y) * breedte * 4];
        for (int x = 0; x < breedte; ++x) {
            const auto& b = kolommen[static_cast<std::size_t>(x)];
            float som[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < b.gewicht.size(); ++k) {
                const uchar* p = rij + (static_cast<std::ptrdiff_t>(b.eerste) + static_cast<std::ptrdiff_t>(k)) * 4;
                for (int c = 0; c < 4; ++c)
                    som[c] += b.gewicht[k] * p[c];
            }
            std::copy(som, som + 4, uit + static_cast<std::ptrdiff_t>(x) * 4);
        }
    }

    // Down: every new column to the new height.
    QImage doel(breedte, hoogte, QImage::Format_RGBA8888_Premultiplied);
    if (doel.isNull()) return {};
    const auto rijen = bijdragen(bh, hoogte);
    for (int y = 0; y < hoogte; ++y) {
        const auto& b = rijen[static_cast<std::size_t>(y)];
        uchar* uit = doel.scanLine(y);
        for (int x = 0; x < breedte; ++x) {
            float som[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < b.gewicht.size(); ++k) {
                const float* p =
                    &tussen[(static_cast<std::size_t>(b.eerste) + k) * breedte * 4 + static_cast<std::size_t>(x) * 4];
                for (int c = 0; c < 4; ++c)
                    som[c] += b.gewicht[k] * p[c];
            }
            // The filter overshoots at hard edges; a premultiplied colour may
            // never exceed its own alpha.
            const std::uint8_t alfa = als_byte(som[3], 255.0f);
            for (int c = 0; c < 3; ++c)
                uit[x * 4 + c] = als_byte(som[c], alfa);
            uit[x * 4 + 3] = alfa;
        }
    }
    return doel;
}
