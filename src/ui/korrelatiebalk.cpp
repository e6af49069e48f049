#include "ui/korrelatiebalk.h"

#include <algorithm>
#include <cmath>

#include "ui/balken.h"
#include "ui/blokrij.h"
#include "ui/lettertype.h"
#include "ui/thema.h"

namespace {

constexpr int HOOGTE = 34; // the height the canvas asks for

} // namespace

int korr_marker(double korr, int n) { return static_cast<int>(std::nearbyint((korr + 1.0) / 2.0 * (n - 1))); }

QRgb korr_blok_kleur(int i, int n, int m, double korr)
{
    const int c = (n - 1) / 2;
    const bool negatief = korr < 0.0;
    if (i == m) return (negatief ? thema::AAN_ROOD : thema::AAN_AMBER).rgb();
    if ((c <= i && i <= m) || (m <= i && i <= c)) return (negatief ? thema::VUL_ROOD : thema::VUL_AMBER).rgb();
    return thema::UIT_AMBER.rgb();
}

Korrelatiebalk::Korrelatiebalk(QWidget* ouder) : Doek(HOOGTE, ouder)
{
    connect(this, &Doek::nieuwe_maat, this, &Korrelatiebalk::leg_uit);
}

void Korrelatiebalk::leg_uit()
{
    const Blokrij rij = leg_blokrij(*this, KORR_BLOKKEN, [](int) { return thema::UIT_AMBER.rgb(); });
    blokken = rij.blokken;
    getoond.reset();
    if (blokken.empty()) return;
    const double w = rij.breedte;

    const QFont font = segoe(8);
    struct Tik {
        double v;
        const char* tekst; // null: no label
    };
    for (const Tik t : {Tik{-1.0, "-1"}, Tik{-0.5, nullptr}, Tik{0.0, "0"}, Tik{0.5, nullptr}, Tik{1.0, "+1"}}) {
        const double x = std::clamp(BALK_MARGE + (t.v + 1.0) / 2.0 * w, BALK_MARGE + 6.0, BALK_MARGE + w - 6.0);
        lijn(x, 20, 24, thema::STREEP.rgb());
        if (t.tekst) tekst({x, 28.0}, Qt::AlignHCenter, t.tekst, font, thema::OPSCHRIFT.rgb());
    }
}

void Korrelatiebalk::laat_zien(double korr)
{
    if (blokken.empty()) return;
    const int n = aantal_blokken();
    const int m = korr_marker(korr, n);
    const std::pair<int, bool> nieuw{m, korr < 0.0};
    if (nieuw == getoond) return;
    getoond = nieuw;
    for (int i = 0; i < n; ++i)
        kleur(blok(i), korr_blok_kleur(i, n, m, korr));
}
