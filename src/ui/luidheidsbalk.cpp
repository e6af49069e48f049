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
constexpr int ROOD_VANAF = static_cast<int>((LUID_DOEL + 1.0 - LUID_ONDER) / BLOK_LU); // first red-zone block

} // namespace

bool luid_rood(std::optional<double> lufs) { return lufs && *lufs > LUID_DOEL + 1.0; }

int luid_blokken_aan(std::optional<double> lufs)
{
    if (!lufs || !std::isfinite(*lufs)) return 0;
    return static_cast<int>(std::clamp(std::ceil((*lufs - LUID_ONDER) / BLOK_LU), 0.0, double{LUID_BLOKKEN}));
}

QRgb luid_blok_kleur(int i, int aan)
{
    const bool rood = i >= ROOD_VANAF;
    if (i < aan) return (rood ? thema::AAN_ROOD : thema::AAN_AMBER).rgb();
    return (rood ? thema::UIT_ROOD : thema::UIT_AMBER).rgb();
}

Luidheidsbalk::Luidheidsbalk(QWidget* ouder) : Doek(HOOGTE, ouder)
{
    connect(this, &Doek::nieuwe_maat, this, &Luidheidsbalk::leg_uit);
}

void Luidheidsbalk::leg_uit()
{
    const Blokrij rij = leg_blokrij(*this, LUID_BLOKKEN, [this](int i) { return luid_blok_kleur(i, aan); });
    blokken = rij.blokken;
    if (blokken.empty()) return;
    const double w = rij.breedte;
    const double s = rij.steek;

    // Ticks every 6 LU sit in the gap before their block; the target's
    // reaches up past the blocks, in a colour of its own.
    const QFont font = segoe(8);
    for (double lufs = LUID_ONDER; lufs <= LUID_BOVEN; lufs += 6.0) {
        const bool doel = lufs == LUID_DOEL;
        const QRgb k = (doel ? thema::DOEL : thema::STREEP).rgb();
        const double x =
            std::clamp(BALK_MARGE + (lufs - LUID_ONDER) / BLOK_LU * s - 1.0, BALK_MARGE + 6.0, BALK_MARGE + w - 6.0);
        lijn(x, doel ? 1.0 : 20.0, 24, k);
        tekst({x, 28.0}, Qt::AlignHCenter, QString::number(static_cast<int>(lufs)), font,
              (doel ? thema::DOEL : thema::OPSCHRIFT).rgb());
    }
}

void Luidheidsbalk::laat_zien(std::optional<double> lufs)
{
    aan = luid_blokken_aan(lufs);
    for (int i = 0; i < aantal_blokken(); ++i)
        kleur(blokken[static_cast<std::size_t>(i)], luid_blok_kleur(i, aan));
}
