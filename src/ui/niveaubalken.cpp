#include "ui/niveaubalken.h"

#include "ui/balken.h"
#include "ui/lettertype.h"
#include "ui/thema.h"

namespace {

constexpr int BALK_H = 16; // segment height
constexpr int STEEK = 4;   // segment pitch
constexpr int HOOGTE = 92; // the height the canvas asks for

} // namespace

Niveaubalken::Niveaubalken(const Schaal& s, QWidget* ouder) : Doek(HOOGTE, ouder), schaal(s)
{
    connect(this, &Doek::nieuwe_maat, this, &Niveaubalken::leg_uit);
}

void Niveaubalken::zet_schaal(const Schaal& s)
{
    schaal = s;
    leg_uit();
}

void Niveaubalken::leg_uit()
{
    wis();
    for (auto& s : segmenten)
        s.clear();

    const int b = width();
    const int h = height();
    if (b < BALK_MIN_BREEDTE) return;

    const int boven[2] = {BALK_MARGE, h - BALK_H - BALK_MARGE};
    segmenten_per_balk = (b - 2 * BALK_MARGE) / STEEK;
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < segmenten_per_balk; ++i) {
            const QRgb k = (seg_plaats(i) >= schaal.rood_plaats ? thema::UIT_ROOD : thema::UIT_AMBER).rgb();
            const double x = BALK_MARGE + STEEK * i;
            segmenten[r].push_back(rechthoek({x, double(boven[r])}, {x + STEEK - 2, double(boven[r] + BALK_H)}, k));
        }
    }

    const int mid = h / 2;
    for (const Streep& s : strepen(schaal, b)) {
        lijn(s.x, mid - 10 - s.lengte, mid - 10, s.kleur);
        lijn(s.x, mid + 4, mid + 4 + s.lengte, s.kleur);
    }
    const QFont font = segoe(9);
    for (const Opschrift& o : opschriften(schaal, b))
        tekst({o.x, mid - 3.0}, o.anker, o.tekst, font, o.kleur);
}

void Niveaubalken::laat_zien(const std::array<double, 2>& db, const std::array<double, 2>& piek)
{
    for (int r = 0; r < 2; ++r) {
        if (segmenten[r].empty()) continue;
        const double p_nu = schaal.plaats(db[r]);
        const int k = piek[r] > schaal.db_min ? piek_segment(schaal.plaats(piek[r]), segmenten_per_balk) : -1;
        for (int i = 0; i < segmenten_per_balk; ++i)
            kleur(segment(r, i), segment_kleur(i, segmenten_per_balk, p_nu, k, schaal.rood_plaats));
    }
}
