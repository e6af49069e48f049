#include "ui/rapporttekening.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/lettertype.h"
#include "ui/thema.h"

namespace {

constexpr double ONDER = -47.0; // LUFS at the graph's lower edge
constexpr double BOVEN = -5.0;
constexpr std::uint64_t PUNTEN_PER_MINUUT = 60 * 1000 / HISTORIE_PUNT_MS;

QString tekst(const std::string& s) { return QString::fromStdString(s); }

void teken_grafiek(QPainter& p, const Historie& h, const Rapportgegevens& r)
{
    const QRect g = rapport_grafiek();
    p.fillRect(g, thema::RAPPORT_VLAK);
    const Doel& d = r.doel;
    const int band_boven = rapport_rij(d.lufs + d.tolerantie);
    p.fillRect(QRect(g.left(), band_boven, g.width(), rapport_rij(d.lufs - d.tolerantie) - band_boven + 1),
               thema::RAPPORT_BAND);

    // LUFS every 6, the target's value beside its line.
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
    p.drawText(QRect(g.right() + 6, rapport_rij(d.lufs) - 8, 120, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("doel %1").arg(d.lufs, 0, 'f', 1));

    // The points held, the whole run or its last hour, across the width.
    const std::uint64_t tot = h.totaal();
    const std::uint64_t van = tot > HISTORIE_PUNTEN ? tot - HISTORIE_PUNTEN : 0;
    const std::uint64_t aantal = std::max<std::uint64_t>(tot - van, 1);
    const auto x_van = [&](std::uint64_t i) {
        return g.left() +
               static_cast<int>(static_cast<double>(i - van) * (g.width() - 1) / std::max<double>(1, aantal - 1));
    };
    // The integrated loudness beneath the traces, which it often meets.
    if (r.waarden.geintegreerd) {
        p.setPen(QPen(thema::RAPPORT_I, 2, Qt::DashLine));
        p.drawLine(g.left(), rapport_rij(*r.waarden.geintegreerd), g.right(), rapport_rij(*r.waarden.geintegreerd));
        p.drawText(QRect(g.right() + 6, rapport_rij(*r.waarden.geintegreerd) + 8, 120, 16),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("I %1").arg(*r.waarden.geintegreerd, 0, 'f', 1));
    }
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

    // The time axis: minutes before the end.
    const std::uint64_t minuten = aantal / PUNTEN_PER_MINUUT;
    const std::uint64_t stap = minuten > 30 ? 10 : minuten > 10 ? 5 : 1;
    for (std::uint64_t m = 0; m <= minuten; m += stap) {
        const int x = x_van(tot - 1 - std::min(tot - 1 - van, m * PUNTEN_PER_MINUUT));
        p.drawLine(x, g.bottom(), x, g.bottom() + 5);
        p.drawText(QRect(x - 40, g.bottom() + 6, 80, 16), Qt::AlignHCenter,
                   m == 0 ? QStringLiteral("einde") : QStringLiteral("-%1 min").arg(m));
    }
    p.drawText(QRect(g.left(), g.bottom() + 26, RAPPORT_B - g.left() - 30, 18), Qt::AlignLeft,
               QStringLiteral("oranje: korte-termijnluidheid S (3 s); licht: momentane luidheid M (400 ms); "
                              "blauw gestreept: geïntegreerde luidheid I; groene band: doel met tolerantie"));
}

void teken_cijfers(QPainter& p, const Rapportgegevens& r)
{
    const int x = rapport_grafiek().right() + 140;
    int y = rapport_grafiek().top();
    const std::optional<bool> oordeel = voldoet(r);
    const QRect vak(x, y, RAPPORT_B - x - 30, 64);
    p.fillRect(vak, !oordeel ? thema::RAPPORT_RASTER : *oordeel ? thema::RAPPORT_GOED : thema::RAPPORT_FOUT);
    p.setPen(Qt::white);
    p.setFont(segoe(18));
    p.drawText(vak, Qt::AlignCenter,
               !oordeel   ? QStringLiteral("NIETS GEMETEN")
               : *oordeel ? QStringLiteral("VOLDOET AAN ") + tekst(r.doel.naam)
                          : QStringLiteral("VOLDOET NIET AAN ") + tekst(r.doel.naam));
    y += 80;
    p.setPen(thema::RAPPORT_TEKST);
    p.setFont(segoe(9));
    for (const std::string& reden : redenen(r)) {
        p.drawText(QRect(x, y, vak.width(), 18), Qt::AlignLeft | Qt::AlignVCenter, tekst(reden));
        y += 20;
    }
    y += 10;
    for (const auto& [label, waarde] : rapport_cijfers(r)) {
        p.setFont(segoe(9));
        p.drawText(QRect(x, y, vak.width(), 18), Qt::AlignLeft | Qt::AlignVCenter, tekst(label));
        y += 18;
        p.setFont(segoe(11));
        p.drawText(QRect(x, y, vak.width(), 24), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, tekst(waarde));
        y += 32;
    }
}

} // namespace

QRect rapport_grafiek() { return {70, 90, 820, 500}; }

int rapport_rij(double lufs)
{
    const QRect g = rapport_grafiek();
    const double deel = std::clamp((BOVEN - lufs) / (BOVEN - ONDER), 0.0, 1.0);
    return g.top() + static_cast<int>(std::lround(deel * (g.height() - 1)));
}

QImage teken_rapport(const Historie& historie, const Rapportgegevens& r)
{
    QImage beeld(RAPPORT_B, RAPPORT_H, QImage::Format_RGB32);
    beeld.fill(Qt::white);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(thema::RAPPORT_TEKST);
    p.setFont(segoe(18));
    p.drawText(QRect(30, 20, RAPPORT_B - 60, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Luidheidsrapport (EBU R128-meting, Korvel-meter)"));
    p.setFont(segoe(10));
    p.drawText(QRect(30, 54, RAPPORT_B - 60, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Luidheid in LUFS over de tijd; ") +
                   (historie.totaal() > HISTORIE_PUNTEN ? QStringLiteral("het laatste uur van de meting")
                                                        : QStringLiteral("de hele meting")));
    teken_grafiek(p, historie, r);
    teken_cijfers(p, r);
    return beeld;
}
