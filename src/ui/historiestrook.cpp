#include "ui/historiestrook.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/lettertype.h"
#include "ui/thema.h"

namespace {

constexpr std::uint64_t PUNTEN_PER_SECONDE = 1000 / HISTORIE_PUNT_MS;
constexpr int STREEPJE = 4; // dashes of the integrated loudness's line, and the gaps between them
constexpr int MERK = 3;     // a time mark's length at the top and bottom edges

// The steps between time marks the strip chooses from, in seconds.
constexpr int STAPPEN[] = {10, 30, 60, 120, 300, 600, 1200};
constexpr int MIN_AFSTAND = 70; // pixels between time marks at least, room for a label

// A number with a true minus sign, as printed matter writes it.
QString minteken(double getal)
{
    return getal < 0 ? QStringLiteral("\u2212") + QString::number(-getal) : QString::number(getal);
}

} // namespace

std::vector<Tijdmerk> tijdmerken(int breedte, int spanne_s)
{
    std::vector<Tijdmerk> merken;
    if (breedte <= 0 || spanne_s <= 0) return merken;
    const double px_per_s = static_cast<double>(breedte) / spanne_s;
    int stap = STAPPEN[std::size(STAPPEN) - 1];
    for (int s : STAPPEN) {
        if (s * px_per_s >= MIN_AFSTAND) {
            stap = s;
            break;
        }
    }
    for (int terug = stap; terug < spanne_s; terug += stap) {
        const int x = breedte - 1 - static_cast<int>(std::lround(terug * px_per_s));
        const QString tekst =
            terug % 60 == 0 ? minteken(-terug / 60) + QStringLiteral(" min") : minteken(-terug) + QStringLiteral(" s");
        merken.push_back({x, tekst});
    }
    return merken;
}

std::vector<double> as_waarden(double doel_lufs)
{
    std::vector<double> waarden;
    for (double lufs = HISTORIE_ONDER + 6.0; lufs < HISTORIE_BOVEN; lufs += 6.0) {
        if (std::abs(lufs - doel_lufs) < 3.0) continue;
        waarden.push_back(lufs);
    }
    return waarden;
}

Historiestrook::Historiestrook(const Historie& h, QWidget* ouder)
    : QWidget(ouder), historie(h), doel(standaard_doelen().front())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Historiestrook::zet_spanne(int seconden)
{
    if (seconden == spanne_s || seconden <= 0) return;
    spanne_s = seconden;
    teken_opnieuw();
}

void Historiestrook::zet_doel(const Doel& d)
{
    if (d == doel) return;
    doel = d;
    teken_opnieuw();
}

void Historiestrook::zet_geintegreerd(std::optional<double> lufs)
{
    const std::optional<int> rij = lufs ? std::optional(rij_van(*lufs)) : std::nullopt;
    if (rij == rij_i) return;
    rij_i = rij;
    update();
}

int Historiestrook::rij_van(double lufs) const
{
    const double deel = (HISTORIE_BOVEN - lufs) / (HISTORIE_BOVEN - HISTORIE_ONDER);
    return static_cast<int>(std::lround(std::clamp(deel, 0.0, 1.0) * (height() - 1)));
}

double Historiestrook::punten_per_kolom() const
{
    return static_cast<double>(spanne_s) * PUNTEN_PER_SECONDE / std::max(1, width());
}

// Whole columns that the first `punten` points fill.
std::uint64_t Historiestrook::kolommen_tot(std::uint64_t punten) const
{
    return static_cast<std::uint64_t>(static_cast<double>(punten) / punten_per_kolom());
}

void Historiestrook::werk_bij()
{
    // The strip moves on whole seconds only.
    const std::uint64_t punten = historie.totaal() / PUNTEN_PER_SECONDE * PUNTEN_PER_SECONDE;
    if (historie.totaal() < gezien) {
        teken_opnieuw();
        return;
    }
    gezien = historie.totaal();
    const std::uint64_t nieuw = kolommen_tot(punten);
    if (nieuw <= kolommen || beeld.isNull()) return;
    const auto n = static_cast<int>(std::min<std::uint64_t>(nieuw - kolommen, static_cast<std::uint64_t>(width())));
    kolommen = nieuw;
    beeld.scroll(-n, 0, beeld.rect());
    QPainter p(&beeld);
    for (int i = 0; i < n; ++i)
        teken_kolom(p, width() - n + i, nieuw - static_cast<std::uint64_t>(n - i));
    update();
}

void Historiestrook::teken_opnieuw()
{
    gezien = historie.totaal();
    kolommen = kolommen_tot(historie.totaal() / PUNTEN_PER_SECONDE * PUNTEN_PER_SECONDE);
    if (width() <= 0 || height() <= 0) return;
    beeld = QPixmap(size());
    QPainter p(&beeld);
    for (int x = 0; x < width(); ++x) {
        const auto terug = static_cast<std::uint64_t>(width() - x);
        teken_kolom(p, x, kolommen >= terug ? kolommen - terug : UINT64_MAX);
    }
    update();
}

// Column `kolom` (UINT64_MAX: before the history began) at x: the band and
// the target line, then the momentary and the short-term loudness of its
// points, each joined to the column before by taking in its last point.
void Historiestrook::teken_kolom(QPainter& p, int x, std::uint64_t kolom) const
{
    p.fillRect(x, 0, 1, height(), thema::ACHTER);
    const int band_boven = rij_van(doel.lufs + doel.tolerantie);
    p.fillRect(x, band_boven, 1, rij_van(doel.lufs - doel.tolerantie) - band_boven + 1, thema::HISTORIE_BAND);
    p.fillRect(x, rij_van(doel.lufs), 1, 1, thema::DOEL);
    if (kolom == UINT64_MAX) return;

    const double ppk = punten_per_kolom();
    const auto van = static_cast<std::uint64_t>(static_cast<double>(kolom) * ppk);
    const auto tot = std::max(van + 1, static_cast<std::uint64_t>(static_cast<double>(kolom + 1) * ppk));
    for (const bool kort : {false, true}) {
        int boven = height(), onder = -1;
        for (std::uint64_t i = van > 0 ? van - 1 : 0; i < tot; ++i) {
            if (!historie.heeft(i)) continue;
            const float w = kort ? historie.punt(i).kort : historie.punt(i).momentaan;
            if (std::isnan(w)) continue;
            const int r = rij_van(w);
            boven = std::min(boven, r);
            onder = std::max(onder, r);
        }
        if (onder >= boven) p.fillRect(x, boven, 1, onder - boven + 1, kort ? thema::AAN_AMBER : thema::HISTORIE_M);
    }
}

void Historiestrook::resizeEvent(QResizeEvent*)
{
    teken_opnieuw();
    if (rij_i) rij_i.reset(); // the next cycle places it at the new height
}

void Historiestrook::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (beeld.isNull()) {
        p.fillRect(rect(), thema::ACHTER);
        return;
    }
    p.drawPixmap(0, 0, beeld);
    // Dashed, so the traces show through where they meet it.
    if (rij_i) {
        for (int x = 0; x < width(); x += 2 * STREEPJE)
            p.fillRect(x, *rij_i, STREEPJE, 1, thema::HISTORIE_I);
    }
    teken_opschriften(p);
}

void Historiestrook::teken_opschriften(QPainter& p) const
{
    const QFont font = segoe(7);
    p.setFont(font);
    const QFontMetrics fm(font, this);
    const int half = fm.ascent() / 2;

    // The axis: a short tick at the left edge and the loudness beside it.
    p.setPen(thema::OPSCHRIFT);
    for (double lufs : as_waarden(doel.lufs)) {
        const int y = rij_van(lufs);
        p.fillRect(0, y, MERK, 1, thema::STREEP);
        p.drawText(MERK + 2, y + half, minteken(lufs));
    }

    // Time marks back from the newest second, their labels just left of
    // them; a label that would reach the axis's labels is left out.
    const int as_breedte = MERK + 2 + fm.horizontalAdvance(minteken(HISTORIE_ONDER)) + 4;
    for (const Tijdmerk& m : tijdmerken(width(), spanne_s)) {
        p.fillRect(m.x, 0, 1, MERK, thema::STREEP);
        p.fillRect(m.x, height() - MERK, 1, MERK, thema::STREEP);
        const int links = m.x - 2 - fm.horizontalAdvance(m.tekst);
        if (links >= as_breedte) p.drawText(links, height() - 2, m.tekst);
    }

    // The legend, at the top right: each trace's name in its colour.
    struct Post {
        QString naam;
        QColor kleur;
    };
    const Post posten[] = {{QStringLiteral("S"), thema::AAN_AMBER},
                           {QStringLiteral("M"), thema::HISTORIE_M_TEKST},
                           {QStringLiteral("I"), thema::HISTORIE_I},
                           {QStringLiteral("doel %1").arg(minteken(doel.lufs)), thema::DOEL}};
    int x = width() - 4;
    for (auto it = std::rbegin(posten); it != std::rend(posten); ++it) {
        x -= fm.horizontalAdvance(it->naam);
        p.setPen(it->kleur);
        p.drawText(x, fm.ascent() + 1, it->naam);
        x -= fm.horizontalAdvance(QStringLiteral("  "));
    }
}
