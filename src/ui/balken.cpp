#include "ui/balken.h"

#include <algorithm>
#include <cmath>

#include "meter.h"
#include "scales/schalen.h"
#include "ui/doek.h"
#include "ui/lettertype.h"

namespace {

constexpr int MARGE = 4;   // bars' distance from every edge of the canvas
constexpr int BALK_H = 16; // segment height
constexpr int MAJEUR = 6;  // tick length at a label
constexpr int MINEUR = 3;  // tick length halfway between labels
const QRgb STREEP_ROOD = QColor("#ff6b5e").rgb();

double x_van(double db, int b) { return MARGE + plaats(db) * (b - 2 * MARGE); }

} // namespace

int piek_segment(double p, int n)
{
    const int k = static_cast<int>(std::nearbyint(p * n - 0.5));
    return std::min(k, n - 1);
}

QRgb segment_kleur(int i, int n, double p_nu, int k, double rood_plaats)
{
    const double p_i = (i + 0.5) / n;
    const bool rood = p_i >= rood_plaats;
    if (i == k) return rood ? AAN_ROOD.rgb() : PIEK.rgb();
    if (p_nu >= p_i) return rood ? AAN_ROOD.rgb() : AAN_AMBER.rgb();
    return rood ? UIT_ROOD.rgb() : UIT_AMBER.rgb();
}

std::vector<Streep> strepen(int b)
{
    std::vector<Streep> s;
    auto voeg_toe = [&](double db, int lengte) {
        const double x = std::clamp(x_van(db, b), 5.0, b - 5.0);
        s.push_back({db, x, lengte, db >= ROOD_VANAF ? STREEP_ROOD : STREEP_KLEUR});
    };
    for (double db : LABELS)
        voeg_toe(db, MAJEUR);
    for (std::size_t i = 1; i < LABELS.size(); ++i)
        voeg_toe((LABELS[i - 1] + LABELS[i]) / 2.0, MINEUR);
    return s;
}

std::vector<Opschrift> opschriften(int b)
{
    std::vector<Opschrift> o;
    for (double db : LABELS) {
        const double x = x_van(db, b);
        Opschrift l{QString::fromStdString(cijfer(db)), x, Qt::AlignHCenter,
                    db >= ROOD_VANAF ? STREEP_ROOD : OPSCHRIFT_KLEUR};
        if (db == DB_MIN) {
            l.x = x + 2;
            l.anker = Qt::AlignLeft;
        } else if (db == DB_MAX) {
            l.x = x - 2;
            l.anker = Qt::AlignRight;
        }
        o.push_back(l);
    }
    if (EENHEID_BIJ) {
        const double xe = x_van(*EENHEID_BIJ, b);
        if (*EENHEID_BIJ <= DB_MIN) {
            o.push_back({"dB", xe + 2, Qt::AlignLeft, OPSCHRIFT_KLEUR});
        } else {
            o.push_back({"dB", xe, Qt::AlignHCenter, OPSCHRIFT_KLEUR});
        }
    }
    return o;
}

double Meter::seg_plaats(int i) const { return (i + 0.5) / aantal; }

void Meter::leg_uit()
{
    canvas->wis();
    for (auto& s : segmenten)
        s.clear();
    for (auto& k : kleuren)
        k.clear();

    const int b = canvas->width();
    const int h = canvas->height();
    if (b < BALK_MIN_BREEDTE) return;

    const int w = b - 2 * MARGE;
    const int boven[2] = {MARGE, h - BALK_H - MARGE};
    steek = 4;
    aantal = w / steek;
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < aantal; ++i) {
            const QRgb k = seg_plaats(i) >= ROOD_PLAATS ? UIT_ROOD.rgb() : UIT_AMBER.rgb();
            const double x = MARGE + steek * i;
            segmenten[r].push_back(
                canvas->rechthoek({x, double(boven[r])}, {x + steek - 2, double(boven[r] + BALK_H)}, k));
            kleuren[r].push_back(k);
        }
    }

    const int mid = h / 2;
    for (const Streep& s : strepen(b)) {
        canvas->lijn(s.x, mid - 10 - s.lengte, mid - 10, s.kleur);
        canvas->lijn(s.x, mid + 4, mid + 4 + s.lengte, s.kleur);
    }
    const QFont font = segoe(9);
    for (const Opschrift& o : opschriften(b))
        canvas->tekst({o.x, mid - 3.0}, o.anker, o.tekst, font, o.kleur);
}

void Meter::kleur_segmenten()
{
    for (int r = 0; r < 2; ++r) {
        if (segmenten[r].empty()) continue;
        const double p_nu = plaats(db[r]);
        const int k = piek[r] > DB_MIN ? piek_segment(plaats(piek[r]), aantal) : -1;
        for (int i = 0; i < aantal; ++i) {
            const QRgb kleur = segment_kleur(i, aantal, p_nu, k, ROOD_PLAATS);
            if (kleur == kleuren[r][i]) continue;
            canvas->kleur(segmenten[r][i], kleur);
            kleuren[r][i] = kleur;
        }
    }
}
