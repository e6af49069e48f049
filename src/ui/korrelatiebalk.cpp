#include "ui/korrelatiebalk.h"

#include <algorithm>
#include <cmath>

#include "meter.h"
#include "ui/balken.h"
#include "ui/doek.h"
#include "ui/lettertype.h"

namespace {

constexpr int X0 = 4;
const QRgb VUL_ROOD = QColor("#5c1410").rgb();
const QRgb VUL_AMBER = QColor("#6b3c06").rgb();

} // namespace

int korr_marker(double korr, int n) { return static_cast<int>(std::nearbyint((korr + 1.0) / 2.0 * (n - 1))); }

QRgb korr_blok_kleur(int i, int n, int m, double korr)
{
    const int c = (n - 1) / 2;
    const bool negatief = korr < 0.0;
    if (i == m) return negatief ? AAN_ROOD.rgb() : AAN_AMBER.rgb();
    if ((c <= i && i <= m) || (m <= i && i <= c)) return negatief ? VUL_ROOD : VUL_AMBER;
    return UIT_AMBER.rgb();
}

void Meter::leg_korrelatie_uit()
{
    k_canvas->wis();
    korr_blok.clear();
    korr_kleur.clear();

    const int b = k_canvas->width();
    if (b < BALK_MIN_BREEDTE) return;

    const double w = b - 2 * X0;
    korr_n = KORR_BLOKKEN;
    const double s = w / korr_n;
    for (int i = 0; i < korr_n; ++i) {
        // Below 130 pixels the pitch is under 2 pixels; the canvas keeps each
        // block at least 1 pixel wide.
        const double x = X0 + i * s;
        korr_blok.push_back(k_canvas->rechthoek({x, 4.0}, {x + s - 2, 18.0}, UIT_AMBER.rgb()));
        korr_kleur.push_back(UIT_AMBER.rgb());
    }

    const QFont font = segoe(8);
    struct Tik {
        double v;
        const char* tekst; // null: no label
    };
    for (const Tik t : {Tik{-1.0, "-1"}, Tik{-0.5, nullptr}, Tik{0.0, "0"}, Tik{0.5, nullptr}, Tik{1.0, "+1"}}) {
        const double x = std::clamp(X0 + (t.v + 1.0) / 2.0 * w, X0 + 6.0, X0 + w - 6.0);
        k_canvas->lijn(x, 20, 24, STREEP_KLEUR);
        if (t.tekst) k_canvas->tekst({x, 28.0}, Qt::AlignHCenter, t.tekst, font, OPSCHRIFT_KLEUR);
    }
}

void Meter::kleur_korrelatie()
{
    if (korr_blok.empty()) return;
    const double korr = gedeeld->meting.korr.load();
    const int m = korr_marker(korr, korr_n);
    for (int i = 0; i < korr_n; ++i) {
        const QRgb kleur = korr_blok_kleur(i, korr_n, m, korr);
        if (kleur == korr_kleur[i]) continue;
        k_canvas->kleur(korr_blok[i], kleur);
        korr_kleur[i] = kleur;
    }
}
