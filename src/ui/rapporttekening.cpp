#include "ui/rapporttekening.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include "metering/logregel.h"
#include "ui/lettertype.h"
#include "ui/thema.h"

namespace {

constexpr double ONDER = -47.0; // LUFS at the graph's lower edge
constexpr double BOVEN = -5.0;
constexpr int MARGE = 30;           // around the page's content
constexpr int LABEL_H = 16;         // a label beside the graph
constexpr int CIJFERS_X = 140;      // from the graph's right edge to the figures' column
constexpr int VAK_H = 64;           // the verdict's box
constexpr int MIN_MARKAFSTAND = 24; // px of air between two time labels

QString tekst(const std::string& s) { return QString::fromStdString(s); }

// The steps a time axis may take, in seconds: each a round number on a clock.
constexpr std::array<std::int64_t, 16> TIJDSTAPPEN{1,   2,   5,   10,   15,   30,   60,    120,
                                                   300, 600, 900, 1800, 3600, 7200, 10800, 21600};

// Where a run's time lies on the graph: the newest point at the right edge,
// each point 100 ms before the next.
struct Tijdas {
    std::int64_t eind_ms;   // the time of the newest point, on the report's clock
    std::uint64_t van, tot; // the points shown
    int links, breedte;     // px
    double ms_per_px;

    std::int64_t tijd(std::uint64_t i) const
    {
        return eind_ms - static_cast<std::int64_t>(tot - 1 - i) * HISTORIE_PUNT_MS;
    }
    double x(std::int64_t ms) const { return links + breedte - 1 - static_cast<double>(eind_ms - ms) / ms_per_px; }
};

// A mark's label: the local clock for a live run, the programme time for a
// file; seconds only where the step needs them.
QString tijdlabel(std::int64_t s, std::int64_t stap, const Rapportgegevens& r)
{
    if (r.programmatijd) return tekst(programma_tijd(s));
    const std::string t = log_tijd(s, r.verschuiving_eind).substr(11, stap % 60 == 0 ? 5 : 8);
    return tekst(t);
}

void teken_tijdas(QPainter& p, const Tijdas& as, const QRect& g, const Rapportgegevens& r)
{
    if (as.tot - as.van < 2) return;
    const QFontMetrics fm(p.font());
    const std::int64_t begin_ms = as.tijd(as.van);
    const std::int64_t verschuiving_ms = r.programmatijd ? 0 : std::int64_t{r.verschuiving_eind} * 1000;
    // The smallest round step whose labels keep apart.
    std::int64_t stap = TIJDSTAPPEN.back();
    for (const std::int64_t s : TIJDSTAPPEN) {
        const int breedte = fm.horizontalAdvance(tijdlabel(0, s, r) + QStringLiteral("0"));
        if (s * 1000 / as.ms_per_px >= breedte + MIN_MARKAFSTAND) {
            stap = s;
            break;
        }
    }
    const std::int64_t stap_ms = stap * 1000;
    // The first round moment of the local clock at or after the first point.
    const std::int64_t lokaal = begin_ms + verschuiving_ms;
    std::int64_t t = (lokaal + stap_ms - 1) / stap_ms * stap_ms - verschuiving_ms;
    if (lokaal < 0) t = lokaal / stap_ms * stap_ms - verschuiving_ms;
    for (; t <= as.eind_ms; t += stap_ms) {
        const int x = static_cast<int>(std::lround(as.x(t)));
        if (x < g.left()) continue;
        p.drawLine(x, g.bottom(), x, g.bottom() + 5);
        const QString label = tijdlabel(t / 1000, stap, r);
        const int b = fm.horizontalAdvance(label) + 8;
        // Kept on the page at either end.
        const int links = std::clamp(x - b / 2, g.left() - 40, g.right() + 40 - b);
        p.drawText(QRect(links, g.bottom() + 6, b, LABEL_H), Qt::AlignHCenter, label);
    }
}

// The labels at the graph's right edge, each beside its line and never on
// top of each other: the lower one moves down when they would meet.
void teken_randlabels(QPainter& p, const QRect& g, const Rapportgegevens& r)
{
    struct Label {
        int rij;
        QString tekst;
        QColor kleur;
    };
    std::vector<Label> labels{
        {rapport_rij(r.doel.lufs), QStringLiteral("doel %1").arg(r.doel.lufs, 0, 'f', 1), thema::RAPPORT_DOEL}};
    if (r.waarden.geintegreerd)
        labels.push_back({rapport_rij(*r.waarden.geintegreerd),
                          QStringLiteral("I %1").arg(*r.waarden.geintegreerd, 0, 'f', 1), thema::RAPPORT_I});
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.rij < b.rij; });
    std::vector<int> boven(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        boven[i] = labels[i].rij - LABEL_H / 2;
        if (i > 0) boven[i] = std::max(boven[i], boven[i - 1] + LABEL_H);
    }
    // Moved back up where the lowest ran past the graph's foot.
    const int teveel = boven.back() + LABEL_H - (g.bottom() + LABEL_H / 2);
    if (teveel > 0)
        for (int& b : boven)
            b -= teveel;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        p.setPen(labels[i].kleur);
        p.drawText(QRect(g.right() + 6, boven[i], CIJFERS_X - 16, LABEL_H), Qt::AlignLeft | Qt::AlignVCenter,
                   labels[i].tekst);
    }
}

void teken_grafiek(QPainter& p, const Historie& h, const Rapportgegevens& r)
{
    const QRect g = rapport_grafiek();
    p.fillRect(g, thema::RAPPORT_VLAK);
    const Doel& d = r.doel;
    const int band_boven = rapport_rij(d.lufs + d.tolerantie);
    p.fillRect(QRect(g.left(), band_boven, g.width(), rapport_rij(d.lufs - d.tolerantie) - band_boven + 1),
               thema::RAPPORT_BAND);

    // LUFS every 6.
    p.setFont(segoe(9));
    for (double l = -41.0; l <= BOVEN; l += 6.0) {
        p.setPen(thema::RAPPORT_RASTER);
        p.drawLine(g.left(), rapport_rij(l), g.right(), rapport_rij(l));
        p.setPen(thema::RAPPORT_TEKST);
        p.drawText(QRect(g.left() - 50, rapport_rij(l) - 8, 44, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(static_cast<int>(l)));
    }
    p.setPen(QPen(thema::RAPPORT_DOEL, 2));
    p.drawLine(g.left(), rapport_rij(d.lufs), g.right(), rapport_rij(d.lufs));

    // The points held, the whole run or its last hour, across the width.
    const std::uint64_t tot = h.totaal();
    const std::uint64_t van = tot > HISTORIE_PUNTEN ? tot - HISTORIE_PUNTEN : 0;
    const std::uint64_t aantal = std::max<std::uint64_t>(tot - van, 1);
    const Tijdas as{r.eind_s * 1000,
                    van,
                    tot,
                    g.left(),
                    g.width(),
                    static_cast<double>(HISTORIE_PUNT_MS) * std::max<double>(1, aantal - 1) / (g.width() - 1)};
    const auto x_van = [&](std::uint64_t i) { return static_cast<int>(std::lround(as.x(as.tijd(i)))); };
    // The integrated loudness beneath the traces, which it often meets.
    if (r.waarden.geintegreerd) {
        p.setPen(QPen(thema::RAPPORT_I, 2, Qt::DashLine));
        p.drawLine(g.left(), rapport_rij(*r.waarden.geintegreerd), g.right(), rapport_rij(*r.waarden.geintegreerd));
    }
    teken_randlabels(p, g, r);
    for (const bool kort : {false, true}) {
        p.setPen(QPen(kort ? thema::RAPPORT_KORT : thema::RAPPORT_M, kort ? 2 : 1));
        QPoint vorige;
        bool verbonden = false; // the point before had a reading
        for (std::uint64_t i = van; i < tot; ++i) {
            const float w = kort ? h.punt(i).kort : h.punt(i).momentaan;
            if (std::isnan(w)) {
                verbonden = false;
                continue;
            }
            const QPoint hier(x_van(i), rapport_rij(w));
            if (!verbonden) {
                p.drawPoint(hier);
            } else if (vorige != hier) {
                p.drawLine(vorige, hier);
            }
            vorige = hier;
            verbonden = true;
        }
    }
    p.setPen(thema::RAPPORT_TEKST);
    p.drawRect(g.adjusted(0, 0, -1, -1));
    teken_tijdas(p, as, g, r);
    p.drawText(QRect(g.left(), g.bottom() + 26, RAPPORT_B - g.left() - MARGE, 18), Qt::AlignLeft,
               (r.programmatijd ? QStringLiteral("tijd: programmatijd van het bestand; ")
                                : QStringLiteral("tijd: klok van de meting; ")) +
                   QStringLiteral("oranje: korte-termijnluidheid S (3 s); licht: momentane luidheid M (400 ms); "
                                  "blauw gestreept: geïntegreerde luidheid I; groene band: doel met tolerantie"));
}

// The figures' column, laid out before it is drawn so that the page can be
// made as tall as it needs.
struct Regel {
    QRect vak;
    QFont letter;
    QString tekst;
    int vlaggen;
};

QFont letter(double punten)
{
    QFont f = segoe(9);
    f.setPointSizeF(punten);
    return f;
}

// The verdict's letters as large as fit its box, up to 18 points.
QFont passend(const QString& t, int breedte)
{
    double punten = 18.0;
    while (punten > 7.0 && QFontMetrics(letter(punten)).horizontalAdvance(t) > breedte)
        punten -= 0.5;
    return letter(punten);
}

std::vector<Regel> cijferkolom(const Rapportgegevens& r, int& onder)
{
    const int x = rapport_grafiek().right() + CIJFERS_X;
    const int breedte = RAPPORT_B - x - MARGE;
    int y = rapport_grafiek().top();
    std::vector<Regel> regels;
    const auto voeg_toe = [&](const QString& t, const QFont& f, int ruimte) {
        // Broken between words; anywhere only where a word (a path, say) is
        // wider than the column.
        const QFontMetrics fm(f);
        const QStringList woorden = t.split(QLatin1Char(' '));
        const bool past = std::all_of(woorden.begin(), woorden.end(),
                                      [&](const QString& w) { return fm.horizontalAdvance(w) <= breedte; });
        const int vlaggen = Qt::AlignLeft | Qt::AlignVCenter | (past ? Qt::TextWordWrap : Qt::TextWrapAnywhere);
        const int h = std::max(fm.boundingRect(QRect(0, 0, breedte, 10000), vlaggen, t).height(), 16);
        regels.push_back({QRect(x, y, breedte, h), f, t, vlaggen});
        y += h + ruimte;
    };
    for (const std::string& reden : redenen(r))
        voeg_toe(tekst(reden), letter(9), 4);
    y += 10;
    for (const auto& [label, waarde] : rapport_cijfers(r)) {
        voeg_toe(tekst(label), letter(9), 0);
        voeg_toe(tekst(waarde), letter(11), 10);
    }
    onder = y;
    return regels;
}

QString oordeel_tekst(const Rapportgegevens& r)
{
    const std::optional<bool> oordeel = voldoet(r);
    if (!oordeel) return QStringLiteral("NIETS GEMETEN");
    return (*oordeel ? QStringLiteral("VOLDOET AAN ") : QStringLiteral("VOLDOET NIET AAN ")) + tekst(r.doel.naam);
}

void teken_oordeel(QPainter& p, const Rapportgegevens& r)
{
    const QRect vak = rapport_oordeel();
    const std::optional<bool> oordeel = voldoet(r);
    p.fillRect(vak, !oordeel ? thema::RAPPORT_RASTER : *oordeel ? thema::RAPPORT_GOED : thema::RAPPORT_FOUT);
    p.setPen(Qt::white);
    const QRect binnen = vak.adjusted(10, 0, -10, 0);
    const QString t = oordeel_tekst(r);
    p.setFont(passend(t, binnen.width()));
    p.drawText(binnen, Qt::AlignCenter, QFontMetrics(p.font()).elidedText(t, Qt::ElideRight, binnen.width()));
}

} // namespace

QRect rapport_grafiek() { return {70, 130, 820, 480}; }

int rapport_rij(double lufs)
{
    const QRect g = rapport_grafiek();
    const double deel = std::clamp((BOVEN - lufs) / (BOVEN - ONDER), 0.0, 1.0);
    return g.top() + static_cast<int>(std::lround(deel * (g.height() - 1)));
}

QRect rapport_oordeel()
{
    const int x = rapport_grafiek().right() + CIJFERS_X;
    return {x, rapport_grafiek().top() - VAK_H - 16, RAPPORT_B - x - MARGE, VAK_H};
}

QImage teken_rapport(const Historie& historie, const Rapportgegevens& r)
{
    int onder = 0;
    const std::vector<Regel> regels = cijferkolom(r, onder);
    const int grafiek_onder = rapport_grafiek().bottom() + 26 + 18;
    QImage beeld(RAPPORT_B, std::max({RAPPORT_H, onder + MARGE, grafiek_onder + MARGE}), QImage::Format_RGB32);
    beeld.fill(Qt::white);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(thema::RAPPORT_TEKST);
    p.setFont(segoe(18));
    p.drawText(QRect(MARGE, 20, rapport_oordeel().left() - 2 * MARGE, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Luidheidsrapport (EBU R128-meting, Korvel-meter)"));
    p.setFont(segoe(10));
    p.drawText(QRect(MARGE, 54, rapport_oordeel().left() - 2 * MARGE, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Luidheid in LUFS over de tijd; ") +
                   (historie.totaal() > HISTORIE_PUNTEN ? QStringLiteral("het laatste uur van de meting")
                                                        : QStringLiteral("de hele meting")));
    teken_grafiek(p, historie, r);
    teken_oordeel(p, r);
    p.setPen(thema::RAPPORT_TEKST);
    for (const Regel& regel : regels) {
        p.setFont(regel.letter);
        p.drawText(regel.vak, regel.vlaggen, regel.tekst);
    }
    return beeld;
}
