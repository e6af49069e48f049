#include "ui/historiestrook.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/thema.h"

namespace {

constexpr std::uint64_t PUNTEN_PER_SECONDE = 1000 / HISTORIE_PUNT_MS;
constexpr int STREEPJE = 4; // dashes of the integrated loudness's line, and the gaps between them

} // namespace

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
}
