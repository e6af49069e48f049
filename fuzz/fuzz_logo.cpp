// The logo: whatever bytes a "*logo*.png" file holds, the search finds it and
// loading either gives an image or throws the documented runtime_error, with
// the toolkit's image decoders doing the decoding.
#include <QImage>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "steun.h"
#include "ui/logo.h"

namespace {

constexpr int LOGO_HOOGTE = 62; // the height the panel asks for

// Images larger than this are left out. Resampling them is slow rather than
// wrong: under the sanitizers a 20617 x 1 image, which becomes a logo 1.28
// million pixels wide, takes over a minute and would be reported as a hang at
// every run. (The header alone does not tell: a GIF's picture takes the size
// of its screen.)
constexpr qint64 MAX_BRON_PIXELS = 1 << 20;
constexpr qint64 MAX_LOGO_BREEDTE = 8192;

bool te_groot(const QString& pad)
{
    const QImage bron(pad);
    if (bron.isNull()) return false;
    const qint64 breedte = qint64(bron.width()) * LOGO_HOOGTE / bron.height();
    return qint64(bron.width()) * bron.height() > MAX_BRON_PIXELS || breedte > MAX_LOGO_BREEDTE;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n)
{
    static const auto tabel = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = tabel[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A PNG's chunks with their checksums made right, so that mutated bytes reach
// the decoder instead of stopping at the first checksum test. Other bytes are
// left as they are.
std::vector<std::uint8_t> met_juiste_crc(const std::uint8_t* data, std::size_t grootte)
{
    std::vector<std::uint8_t> b(data, data + grootte);
    static const std::uint8_t HANDTEKENING[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(std::begin(HANDTEKENING), std::end(HANDTEKENING), b.begin())) return b;
    std::size_t p = 8;
    while (p + 12 <= b.size()) {
        const std::size_t lengte = std::size_t(b[p]) << 24 | std::size_t(b[p + 1]) << 16 | b[p + 2] << 8 | b[p + 3];
        if (lengte > b.size() - p - 12) break;
        const std::uint32_t c = crc32(&b[p + 4], lengte + 4);
        std::uint8_t* naar = &b[p + 8 + lengte];
        for (int i = 0; i < 4; ++i)
            naar[i] = static_cast<std::uint8_t>(c >> (24 - 8 * i));
        p += lengte + 12;
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    start_eigen_omgeving(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    const auto bytes = met_juiste_crc(data, grootte);
    const auto pad = schrijf_invoer("logo.png", bytes.data(), bytes.size());
    const auto gevonden = zoek_logo();
    eis(gevonden && *gevonden == QString::fromStdString(pad.string()), "logo niet gevonden");
    if (te_groot(*gevonden)) return -1; // not kept in the corpus either
    try {
        const QImage beeld = laad_logo(*gevonden, LOGO_HOOGTE);
        eis(!beeld.isNull() && beeld.width() > 0 && beeld.height() > 0, "leeg logo zonder fout");
    } catch (const std::runtime_error&) {
        // Not an image: the panel goes without a logo.
    }
    return 0;
}
