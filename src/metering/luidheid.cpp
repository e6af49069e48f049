#include "metering/luidheid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr std::size_t BLOKKEN_M = 4;    // 400 ms, also the gating block of the integrated loudness
constexpr std::size_t BLOKKEN_S = 30;   // 3 s
constexpr std::size_t BEREIK_STAP = 10; // 100 ms blocks between two short-term blocks of the range
constexpr double AANLOOP_S = 0.005;     // fade-in after a restart
constexpr double AANSLUITEN_S = 0.5;    // after the first channel's sound, the others still fade in
constexpr double ABSOLUTE_POORT = -70.0;
constexpr double RELATIEVE_POORT = -10.0;
constexpr double VLOER_LUFS = -140.0; // as the level readings' floor

// BS.1770: loudness = -0.691 + 10 log10(energy).
double naar_lufs(double energie) { return 10.0 * std::log10(energie) - 0.691; }

std::optional<double> eindig(double waarde)
{
    if (!std::isfinite(waarde)) return std::nullopt;
    return waarde;
}

} // namespace

Luidheid::Luidheid() = default;
Luidheid::~Luidheid() = default;

bool Luidheid::begin(int kanalen, double sr, bool ware_piek, Kanaalindeling indeling)
{
    ring_.maak(0);
    kanalen_ = 0;
    tellend_ = 0;
    waarden_ = {};
    if (kanalen < 1 || kanalen > KANALEN_MAX || !(sr >= SR_MIN && sr <= SR_MAX)) return false;
    if (indeling.empty()) indeling = standaard_indeling(kanalen);
    if (indeling.size() != static_cast<std::size_t>(kanalen) || ::gemeten_kanalen(indeling) == 0) return false;
    sr_ = static_cast<unsigned long>(sr);
    honderd_ms_ = (sr_ + 5) / 10;
    ware_piek_ = ware_piek;
    kanalen_ = kanalen;
    indeling_ = std::move(indeling);
    blokken_ = 0;
    kweging_.begin(indeling_, sr_);
    if (ware_piek_) ware_piek_meter_.begin(kanalen_, sr_);
    herstart();
    tellend_ = ::gemeten_kanalen(indeling_);
    maak_buffers();
    return true;
}

bool Luidheid::hervat(double sr)
{
    if (kanalen_ == 0) return false;
    ring_.leeg();
    begin_inloop();
    const auto rate = static_cast<unsigned long>(sr);
    if (rate == sr_) {
        if (ware_piek_) ware_piek_meter_.wis_geschiedenis();
        return true;
    }
    if (!(sr >= SR_MIN && sr <= SR_MAX)) return false;
    // Another rate: the filters start again at it, from the last whole 100 ms
    // block; the gated blocks, the range and the highest true peak so far stay.
    piek_voor_ = std::max(piek_voor_, hoogste_piek());
    sr_ = rate;
    honderd_ms_ = (sr_ + 5) / 10;
    gemeten_ = sinds_herstart_ * honderd_ms_;
    kweging_.begin(indeling_, sr_);
    if (ware_piek_) ware_piek_meter_.begin(kanalen_, sr_);
    maak_buffers();
    return true;
}

void Luidheid::maak_buffers()
{
    const auto frames = static_cast<std::size_t>(std::ceil(sr_ * LUID_RING_S));
    ring_.maak(frames * static_cast<std::size_t>(kanalen_));
    aanloop_ = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(sr_ * AANLOOP_S)));
    aansluiten_ = static_cast<std::uint64_t>(std::llround(sr_ * AANSLUITEN_S));
    zacht_ = std::make_unique<float[]>(aanloop_ * static_cast<std::size_t>(kanalen_));
    ingeloopt_.assign(static_cast<std::size_t>(kanalen_), 0);
    begin_inloop();
}

void Luidheid::begin_inloop()
{
    std::fill(ingeloopt_.begin(), ingeloopt_.end(), 0);
    ingelopen_ = 0;
    sinds_geluid_ = 0;
}

double Luidheid::hoogste_piek() const
{
    // At 192 kHz and above nothing is oversampled and the true peak stays
    // zero; the sample peak is the true peak there.
    double piek = piek_voor_;
    if (!ware_piek_) return piek;
    for (int c = 0; c < kanalen_; ++c)
        piek = std::max({piek, ware_piek_meter_.piek(c), ware_piek_meter_.monsterpiek(c)});
    return piek;
}

void Luidheid::wis()
{
    if (kanalen_ == 0) return;
    ring_.leeg();
    herstart();
    // The energies of the last 3 s are the input's own, so the momentary and
    // short-term readings carry on across the restart.
    waarden_.geintegreerd.reset();
    waarden_.bereik.reset();
    waarden_.ware_piek.reset();
}

void Luidheid::herstart()
{
    gemeten_ = 0; // the 100 ms grid starts again
    begin_inloop();
    sinds_herstart_ = 0;
    nieuw_blok_ = false;
    bak_energie_.fill(0.0);
    bak_aantal_.fill(0);
    piek_voor_ = 0.0;
    kweging_.wis();
    bereik_.wis();
    if (ware_piek_) ware_piek_meter_.wis();
}

void Luidheid::voed(const float* blok, std::size_t frames, int kolommen)
{
    if (kanalen_ == 0 || kolommen != kanalen_) return;
    const auto k = static_cast<std::size_t>(kolommen);
    ring_.schrijf(blok, frames * k, k);
}

std::uint64_t Luidheid::verloren_frames() const
{
    return kanalen_ > 0 ? ring_.verloren() / static_cast<std::uint64_t>(kanalen_) : 0;
}

void Luidheid::verwerk()
{
    if (kanalen_ == 0) return;
    const auto k = static_cast<std::size_t>(kanalen_);
    const std::size_t gelezen = ring_.lees([&](const float* stuk, std::size_t n) { meet(stuk, n / k); });
    if (gelezen > 0) ververs();
}

void Luidheid::meet(const float* frames, std::size_t aantal)
{
    const auto k = static_cast<std::size_t>(kanalen_);
    while (aantal > 0) {
        const std::size_t tot_grens = honderd_ms_ - gemeten_ % honderd_ms_;
        std::size_t stuk = std::min(aantal, tot_grens);
        const float* invoer = frames;
        if (ingelopen_ < k) {
            stuk = std::min<std::size_t>(stuk, aanloop_);
            loop_in(frames, stuk);
            invoer = zacht_.get();
        }
        kweging_.voed(invoer, stuk);
        if (ware_piek_) ware_piek_meter_.voed(invoer, stuk);
        gemeten_ += stuk;
        frames += stuk * k;
        aantal -= stuk;
        if (stuk == tot_grens) {
            energie_[blokken_ % energie_.size()] = kweging_.neem_energie() / static_cast<double>(honderd_ms_);
            ++blokken_;
            ++sinds_herstart_;
            nieuw_blok_ = true;
            if (sinds_herstart_ >= BLOKKEN_M) tel_poortblok(som_van(BLOKKEN_M) / BLOKKEN_M);
            if (sinds_herstart_ >= BLOKKEN_S && (sinds_herstart_ - BLOKKEN_S) % BEREIK_STAP == 0)
                bereik_.tel(som_van(BLOKKEN_S) / BLOKKEN_S);
        }
    }
}

// Copies frames into zacht_, each channel faded in by a raised cosine over
// its first frames after the restart that are not digital silence: a
// stream's ports often carry silence until they are connected, and the input
// then starts in mid-wave.
void Luidheid::loop_in(const float* frames, std::size_t aantal)
{
    const auto k = static_cast<std::size_t>(kanalen_);
    for (std::size_t f = 0; f < aantal; ++f) {
        const float* frame = frames + f * k;
        float* zacht = zacht_.get() + f * k;
        for (std::size_t c = 0; c < k; ++c) {
            std::uint64_t& gedaan = ingeloopt_[c];
            float g = 1.0f;
            if (gedaan < aanloop_ && (gedaan > 0 || frame[c] != 0.0f)) {
                const double x = (static_cast<double>(gedaan++) + 0.5) / static_cast<double>(aanloop_);
                g = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
                if (gedaan == aanloop_) ++ingelopen_;
                if (sinds_geluid_ == 0) sinds_geluid_ = 1;
            }
            zacht[c] = frame[c] * g; // silence before the channel's sound stays silence
        }
        if (sinds_geluid_ > 0 && ++sinds_geluid_ > aansluiten_) {
            // Channels still silent come in as they are, whenever they do.
            for (std::uint64_t& gedaan : ingeloopt_)
                if (gedaan == 0) {
                    gedaan = aanloop_;
                    ++ingelopen_;
                }
        }
    }
}

// The sum of the energies of the last n blocks.
double Luidheid::som_van(std::size_t n) const
{
    double som = 0.0;
    for (std::size_t i = 1; i <= n; ++i)
        som += energie_[(blokken_ - i) % energie_.size()];
    return som;
}

void Luidheid::tel_poortblok(double energie)
{
    if (energie <= 0.0) return;
    const double lufs = naar_lufs(energie);
    if (lufs < ABSOLUTE_POORT) return;
    const auto bak = std::min(static_cast<int>((lufs - ABSOLUTE_POORT) * 10.0), BAKKEN - 1);
    bak_energie_[static_cast<std::size_t>(bak)] += energie;
    ++bak_aantal_[static_cast<std::size_t>(bak)];
}

// BS.1770: the mean energy of the gating blocks above the absolute gate sets
// the relative gate 10 LU below it; the loudness of the mean energy of the
// blocks from the relative gate's bin up is the integrated loudness.
std::optional<double> Luidheid::geintegreerd() const
{
    double som = 0.0;
    std::uint64_t aantal = 0;
    for (int i = 0; i < BAKKEN; ++i) {
        som += bak_energie_[static_cast<std::size_t>(i)];
        aantal += bak_aantal_[static_cast<std::size_t>(i)];
    }
    if (aantal == 0) return std::nullopt;
    const double drempel = naar_lufs(som / static_cast<double>(aantal)) + RELATIEVE_POORT;
    const int vanaf = std::clamp(static_cast<int>(std::floor((drempel - ABSOLUTE_POORT) * 10.0)), 0, BAKKEN - 1);
    som = 0.0;
    aantal = 0;
    for (int i = vanaf; i < BAKKEN; ++i) {
        som += bak_energie_[static_cast<std::size_t>(i)];
        aantal += bak_aantal_[static_cast<std::size_t>(i)];
    }
    return naar_lufs(som / static_cast<double>(aantal));
}

// Loudness of the mean energy of the last n blocks; empty until n blocks are
// finished or over digital silence.
std::optional<double> Luidheid::gemiddelde(std::size_t n) const
{
    if (blokken_ < n) return std::nullopt;
    const double lufs = naar_lufs(som_van(n) / static_cast<double>(n));
    // After the input falls digitally silent, the K-weighting filter's state
    // decays towards zero for a while and would read as -1700 LUFS and the
    // like: below the program's floor it is silence.
    if (!(lufs >= VLOER_LUFS)) return std::nullopt;
    return lufs;
}

void Luidheid::ververs()
{
    waarden_.momentaan = gemiddelde(BLOKKEN_M);
    waarden_.kort = gemiddelde(BLOKKEN_S);
    // The integrated loudness and the range change only with a new block.
    if (nieuw_blok_) {
        nieuw_blok_ = false;
        waarden_.geintegreerd = geintegreerd();
        // Until 3 s are measured there is no short-term block, and the range
        // would read 0.
        waarden_.bereik.reset();
        if (waarden_.geintegreerd && gemeten_ >= BLOKKEN_S * honderd_ms_) waarden_.bereik = eindig(bereik_.bereik());
    }
    waarden_.ware_piek.reset();
    if (ware_piek_) {
        const double piek = hoogste_piek();
        if (piek > 0.0) waarden_.ware_piek = 20.0 * std::log10(piek);
    }
}
