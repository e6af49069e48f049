#include "ui/niveaubalken.h"

#include <QFontMetrics>
#include <algorithm>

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

void Niveaubalken::zet_proefbeeld(bool aan)
{
    if (aan == is_proefbeeld) return;
    is_proefbeeld = aan;
    leg_uit();
}

QRgb Niveaubalken::kleur_van(int r, int i) const
{
    const int s = segment(r, i);
    return s < 0 ? thema::ACHTER.rgb() : item(s).kleur;
}

void Niveaubalken::leg_uit()
{
    wis();
    for (auto& s : segmenten)
        s.clear();
    getoond = {};

    const int b = width();
    const int h = height();
    if (b < BALK_MIN_BREEDTE) return;

    const int boven[2] = {BALK_MARGE, h - BALK_H - BALK_MARGE};
    segmenten_per_balk = (b - 2 * BALK_MARGE) / STEEK;
    // The demo picture's word stands in the middle of each bar, in a gap of
    // the segments with room on either side of it.
    const QFont woord_font = segoe(9);
    const double midden = b / 2.0;
    const double gat = is_proefbeeld ? QFontMetrics(woord_font).horizontalAdvance(PROEFBEELD_TEKST) / 2.0 + 10 : -1;
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < segmenten_per_balk; ++i) {
            const QRgb k = (seg_plaats(i) >= schaal.rood_plaats ? thema::UIT_ROOD : thema::UIT_AMBER).rgb();
            const double x = BALK_MARGE + STEEK * i;
            if (x + STEEK - 2 > midden - gat && x < midden + gat) {
                segmenten[r].push_back(-1);
                continue;
            }
            segmenten[r].push_back(rechthoek({x, double(boven[r])}, {x + STEEK - 2, double(boven[r] + BALK_H)}, k));
        }
        if (is_proefbeeld) {
            tekst({midden, boven[r] + BALK_H / 2.0}, Qt::AlignHCenter, PROEFBEELD_TEKST, woord_font,
                  thema::PROEFBEELD.rgb());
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
    const int n = segmenten_per_balk;
    for (int r = 0; r < 2; ++r) {
        if (segmenten[r].empty()) continue;
        const double p_nu = schaal.plaats(db[r]);
        const int k = piek[r] > schaal.db_min ? piek_segment(schaal.plaats(piek[r]), n) : -1;
        const Stand nieuw{segmenten_aan(p_nu, n), k};
        const std::optional<Stand> oud = getoond[r];
        getoond[r] = nieuw;
        if (!oud) {
            kleur_van_tot(r, 0, n, p_nu, k);
            continue;
        }
        if (*oud == nieuw) continue;
        kleur_van_tot(r, std::min(oud->aan, nieuw.aan), std::max(oud->aan, nieuw.aan), p_nu, k);
        for (const int i : {oud->piek, nieuw.piek})
            if (i >= 0) kleur_van_tot(r, i, i + 1, p_nu, k);
    }
}

void Niveaubalken::kleur_van_tot(int r, int i, int tot, double p_nu, int k)
{
    for (; i < tot; ++i)
        if (const int s = segment(r, i); s >= 0)
            kleur(s, segment_kleur(i, segmenten_per_balk, p_nu, k, schaal.rood_plaats));
}
