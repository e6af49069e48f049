#include "ui/luidheidsbalk.h"

#include <algorithm>
#include <cmath>

#include "ui/balken.h"
#include "ui/blokrij.h"
#include "ui/lettertype.h"
#include "ui/thema.h"

namespace {

constexpr int HOOGTE = 34; // as the correlation canvas
constexpr double BLOK_LU = (LUID_BOVEN - LUID_ONDER) / LUID_BLOKKEN;
constexpr double STREEP_LU = 6.0; // between ticks

} // namespace

int luid_blokken_aan(std::optional<double> lufs)
{
    if (!lufs || !std::isfinite(*lufs)) return 0;
    return static_cast<int>(std::clamp(std::ceil((*lufs - LUID_ONDER) / BLOK_LU), 0.0, double{LUID_BLOKKEN}));
}

QRgb luid_blok_kleur(int i, int aan, double doel)
{
    // The first red-zone block is the one whose lower edge lies 1 LU above the target.
    const bool rood = i >= static_cast<int>(std::ceil((doel + 1.0 - LUID_ONDER) / BLOK_LU - 1e-9));
    if (i < aan) return (rood ? thema::AAN_ROOD : thema::AAN_AMBER).rgb();
    return (rood ? thema::UIT_ROOD : thema::UIT_AMBER).rgb();
}

Luidheidsbalk::Luidheidsbalk(QWidget* ouder) : Doek(HOOGTE, ouder)
{
    connect(this, &Doek::nieuwe_maat, this, &Luidheidsbalk::leg_uit);
}

void Luidheidsbalk::leg_uit()
{
    const Blokrij rij = leg_blokrij(*this, LUID_BLOKKEN, [this](int i) { return luid_blok_kleur(i, aan, doel); });
    blokken = rij.blokken;
    getoond = aan;
    if (blokken.empty()) return;
    const double w = rij.breedte;
    const double s = rij.steek;

    // Ticks every 6 LU sit in the gap before their block; the target's
    // reaches up past the blocks, in a colour of its own. A tick label too
    // close to the target's gives way to it, and on a narrow bar only every
    // second or third tick has one, so that no two labels run together.
    const QFont font = segoe(8);
    const QFontMetrics fm(font, this);
    const auto label_van = [](double lufs) {
        return std::round(lufs) == lufs ? QString::number(static_cast<int>(lufs)) : QString::number(lufs, 'f', 1);
    };
    const double tik_b = fm.horizontalAdvance(QStringLiteral("-41"));
    const double ruimte = tik_b + 6.0; // from one tick label's centre to the next
    const double ruimte_doel = (tik_b + fm.horizontalAdvance(label_van(doel))) / 2.0 + 6.0;
    int elke = 1;
    while (elke < 6 && STREEP_LU * elke / BLOK_LU * s < ruimte)
        ++elke;
    const auto streep = [&](double lufs, bool is_doel) {
        const QRgb k = (is_doel ? thema::DOEL : thema::STREEP).rgb();
        const double x =
            std::clamp(BALK_MARGE + (lufs - LUID_ONDER) / BLOK_LU * s - 1.0, BALK_MARGE + 6.0, BALK_MARGE + w - 6.0);
        lijn(x, is_doel ? 1.0 : 20.0, 24, k);
        const auto n = static_cast<int>(std::lround((lufs - LUID_ONDER) / STREEP_LU));
        if (!is_doel && n % elke != 0) return;
        // Nor may a label run into the target's.
        if (!is_doel && std::abs(lufs - doel) / BLOK_LU * s < ruimte_doel) return;
        tekst({x, 28.0}, Qt::AlignHCenter, label_van(lufs), font, (is_doel ? thema::DOEL : thema::OPSCHRIFT).rgb());
    };
    for (double lufs = LUID_ONDER; lufs <= LUID_BOVEN; lufs += STREEP_LU) {
        if (lufs != doel && std::abs(lufs - doel) < STREEP_LU / 2) continue;
        streep(lufs, lufs == doel);
    }
    if (std::fmod(doel - LUID_ONDER, STREEP_LU) != 0.0 && doel >= LUID_ONDER && doel <= LUID_BOVEN) streep(doel, true);
}

void Luidheidsbalk::zet_doel(double lufs)
{
    if (lufs == doel) return;
    doel = lufs;
    leg_uit();
    update();
}

void Luidheidsbalk::laat_zien(std::optional<double> lufs)
{
    aan = luid_blokken_aan(lufs);
    if (aan == getoond) return;
    getoond = aan;
    for (int i = 0; i < aantal_blokken(); ++i)
        kleur(blokken[static_cast<std::size_t>(i)], luid_blok_kleur(i, aan, doel));
}
