#include "metering/kanaalindeling.h"

#include <algorithm>
#include <array>

namespace {

using enum Kanaalrol;

// The speakers of a WAVEFORMATEXTENSIBLE mask, by bit: front left, front
// right, front centre, LFE, back left, back right, front left and right of
// centre, back centre, side left, side right; from bit 11 on the top speakers.
constexpr std::array<Kanaalrol, 11> MASKERBITS{voor, voor, voor,         lfe, achter, achter,
                                               voor, voor, achtermidden, zij, zij};

} // namespace

Kanaalindeling standaard_indeling(int kanalen)
{
    switch (kanalen) {
    case 1:
        return {voor};
    case 2:
        return {voor, voor};
    case 3:
        return {voor, voor, voor};
    case 4:
        return {voor, voor, zij, zij};
    case 5:
        return {voor, voor, voor, zij, zij};
    case 6:
        return {voor, voor, voor, lfe, zij, zij};
    case 7:
        return {voor, voor, voor, lfe, achtermidden, zij, zij};
    case 8:
        return {voor, voor, voor, lfe, achter, achter, zij, zij};
    default:
        break;
    }
    if (kanalen < 1) return {};
    Kanaalindeling indeling(static_cast<std::size_t>(kanalen), buiten);
    indeling[0] = indeling[1] = voor;
    return indeling;
}

Kanaalindeling indeling_uit_masker(std::uint32_t masker, int kanalen)
{
    if (masker == 0 || kanalen < 1) return standaard_indeling(kanalen);
    Kanaalindeling indeling;
    indeling.reserve(static_cast<std::size_t>(kanalen));
    for (unsigned bit = 0; bit < 32 && indeling.size() < static_cast<std::size_t>(kanalen); ++bit) {
        if ((masker >> bit & 1u) == 0) continue;
        indeling.push_back(bit < MASKERBITS.size() ? MASKERBITS[bit] : buiten);
    }
    indeling.resize(static_cast<std::size_t>(kanalen), buiten);
    return indeling;
}

int gemeten_kanalen(const Kanaalindeling& indeling)
{
    return static_cast<int>(
        std::count_if(indeling.begin(), indeling.end(), [](Kanaalrol r) { return r != lfe && r != buiten; }));
}

double gewicht(const Kanaalindeling& indeling, std::size_t kolom)
{
    switch (indeling[kolom]) {
    case voor:
    case achtermidden:
        return 1.0;
    case zij:
        return 1.41;
    case achter:
        return std::ranges::find(indeling, zij) != indeling.end() ? 1.0 : 1.41;
    case lfe:
    case buiten:
        break;
    }
    return 0.0;
}
