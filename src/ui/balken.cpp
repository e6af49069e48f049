#include "ui/balken.h"

#include <algorithm>
#include <cmath>

#include "ui/thema.h"

namespace {

constexpr int MAJEUR = 6; // tick length at a label
constexpr int MINEUR = 3; // tick length halfway between labels

double x_van(const Schaal& s, double db, int b) { return BALK_MARGE + s.plaats(db) * (b - 2 * BALK_MARGE); }

} // namespace

int piek_segment(double p, int n)
{
    const int k = static_cast<int>(std::nearbyint(p * n - 0.5));
    return std::min(k, n - 1);
}

QRgb segment_kleur(int i, int n, double p_nu, int k, double rood_plaats)
{
    const double p_i = segment_midden(i, n);
    const bool rood = p_i >= rood_plaats;
    if (i == k) return rood ? thema::AAN_ROOD.rgb() : thema::PIEK.rgb();
    if (p_nu >= p_i) return rood ? thema::AAN_ROOD.rgb() : thema::AAN_AMBER.rgb();
    return rood ? thema::UIT_ROOD.rgb() : thema::UIT_AMBER.rgb();
}

int segmenten_aan(double p_nu, int n)
{
    // A first guess from the position, then the test segment_kleur makes.
    int aan = std::isfinite(p_nu) ? static_cast<int>(std::clamp(std::floor(p_nu * n + 0.5), 0.0, double(n))) : 0;
    while (aan < n && p_nu >= segment_midden(aan, n))
        ++aan;
    while (aan > 0 && !(p_nu >= segment_midden(aan - 1, n)))
        --aan;
    return aan;
}

std::vector<Streep> strepen(const Schaal& s, int b)
{
    std::vector<Streep> uit;
    auto voeg_toe = [&](double db, int lengte) {
        const double x = std::clamp(x_van(s, db, b), 5.0, b - 5.0);
        uit.push_back({db, x, lengte, (db >= s.rood_vanaf ? thema::STREEP_ROOD : thema::STREEP).rgb()});
    };
    for (double db : s.labels)
        voeg_toe(db, MAJEUR);
    for (std::size_t i = 1; i < s.labels.size(); ++i)
        voeg_toe((s.labels[i - 1] + s.labels[i]) / 2.0, MINEUR);
    return uit;
}

std::vector<Opschrift> opschriften(const Schaal& s, int b)
{
    std::vector<Opschrift> o;
    for (double db : s.labels) {
        const double x = x_van(s, db, b);
        Opschrift l{QString::fromStdString(s.cijfer(db)), x, Qt::AlignHCenter,
                    (db >= s.rood_vanaf ? thema::STREEP_ROOD : thema::OPSCHRIFT).rgb()};
        if (db == s.db_min) {
            l.x = x + 2;
            l.anker = Qt::AlignLeft;
        } else if (db == s.db_max) {
            l.x = x - 2;
            l.anker = Qt::AlignRight;
        }
        o.push_back(l);
    }
    if (s.eenheid_bij) {
        const double xe = x_van(s, *s.eenheid_bij, b);
        if (*s.eenheid_bij <= s.db_min) {
            o.push_back({"dB", xe + 2, Qt::AlignLeft, thema::OPSCHRIFT.rgb()});
        } else {
            o.push_back({"dB", xe, Qt::AlignHCenter, thema::OPSCHRIFT.rgb()});
        }
    }
    return o;
}
