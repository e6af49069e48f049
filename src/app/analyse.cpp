#include "app/analyse.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>

#include "app/geluidsbestand.h"
#include "bestand/aanvulbestand.h"
#include "bestand/padtekst.h"
#include "metering/blokanalyse.h"
#include "metering/decibel.h"
#include "metering/historie.h"
#include "metering/logregel.h"
#include "metering/meterstand.h"
#include "metering/rapport.h"
#include "ui/rapporttekening.h"

namespace {

constexpr std::size_t STUK_BLOKKEN = 64; // blocks read from the file at a time
// A float sample beyond 1000 times full scale (+60 dBFS) is no audio: its
// squares and the true peak's sums would give figures of +700 dB, or infinity.
constexpr float SAMPLE_MAX = 1000.0f;

// Two channels of the file with the live run's needles: the block analysis
// moves them, the display cycle reads them.
struct Paar {
    Meetwaarden meting;
    Meterstand stand{Modus::ppm};
    int eerste = 0;   // the file's channel shown as left
    int kolommen = 2; // 1 for a channel left over at the end
};

class Bestandsmeter {
public:
    Bestandsmeter(int kanalen, int sr, const Kanaalindeling& indeling, const Analyseopties& opties)
        : kanalen_(kanalen), sr_(sr), opties_(opties), verzamelaar_(programma_tijd)
    {
        for (int c = 0; c < kanalen; c += 2) {
            auto p = std::make_unique<Paar>();
            p->eerste = c;
            p->kolommen = std::min(2, kanalen - c);
            paren_.push_back(std::move(p));
        }
        piek_.assign(static_cast<std::size_t>(kanalen), 0.0);
        ppm_.assign(static_cast<std::size_t>(kanalen), -HUGE_VAL);
        if (!luid_.begin(kanalen, sr, true, indeling))
            throw Leesfout("de luidheidsmeting neemt geen " + std::to_string(kanalen) + " kanalen op " +
                           std::to_string(sr) + " Hz");
        if (opties.log) log_.emplace(*opties.log);
    }

    // One block of at most ANALYSE_BLOK frames, as the capture callback
    // would hand it over, then the display cycles that fall due.
    void blok(const float* b, std::size_t frames)
    {
        const auto k = static_cast<std::size_t>(kanalen_);
        const float* eind = b + frames * k;
        if (const float* slecht = std::find_if(b, eind, [](float x) { return !(std::fabs(x) <= SAMPLE_MAX); });
            slecht != eind) {
            const auto frame = gelezen_ + static_cast<std::uint64_t>(slecht - b) / k;
            throw Leesfout((std::isfinite(*slecht) ? "sample buiten bereik (boven +60 dBFS) bij "
                                                   : "ongeldig sample (geen getal of oneindig) bij ") +
                           programma_tijd(static_cast<std::int64_t>(frame / static_cast<std::uint64_t>(sr_))));
        }
        for (auto& p : paren_) {
            const float* bron = b;
            int kolommen = kanalen_;
            if (kanalen_ > 2) {
                for (std::size_t f = 0; f < frames; ++f)
                    for (int c = 0; c < p->kolommen; ++c)
                        paar_[f * 2 + static_cast<std::size_t>(c)] = b[f * k + static_cast<std::size_t>(p->eerste + c)];
                bron = paar_.data();
                kolommen = p->kolommen;
                if (kolommen == 1)
                    for (std::size_t f = 0; f < frames; ++f)
                        paar_[f] = paar_[f * 2];
            }
            analyseer_blok(p->meting, bron, frames, kolommen, sr_, Modus::ppm);
        }
        luid_.voed(b, frames, kanalen_);
        gelezen_ += frames;
        while (gelezen_ >= cyclusgrens(cycli_ + 1))
            cyclus();
    }

    Analyse einde()
    {
        if (gelezen_ > cyclusgrens(cycli_)) cyclus();
        if (log_)
            if (auto regel = verzamelaar_.sluit()) schrijf_log(*regel);
        Analyse a;
        a.duur_s = static_cast<double>(gelezen_) / sr_;
        a.kanalen = kanalen_;
        a.samplefrequentie = sr_;
        a.waarden = luid_.lees();
        a.hoogste_m = hoogste_m_;
        a.hoogste_s = hoogste_s_;
        for (int c = 0; c < kanalen_; ++c) {
            a.sample_piek_db.push_back(lin2db(piek_[static_cast<std::size_t>(c)]));
            a.ppm_db.push_back(std::max(ppm_[static_cast<std::size_t>(c)], lin2db(VLOER)));
        }
        Rapportgegevens r = rapportgegevens(a);
        a.voldoet = voldoet(r);
        a.redenen = redenen(r);
        if (log_) a.meldingen.push_back(logmelding_);
        if (opties_.rapport) a.meldingen.push_back(schrijf_rapport(r));
        return a;
    }

private:
    // The frame at which display cycle n (from 1) falls due: every 20 ms of
    // programme time.
    std::uint64_t cyclusgrens(std::uint64_t n) const
    {
        return static_cast<std::uint64_t>(std::llround(static_cast<double>(n) * CYCLUS_S * sr_));
    }

    void cyclus()
    {
        ++cycli_;
        const auto nu = static_cast<std::int64_t>(cycli_) * 20; // ms of programme time at the cycle's end
        std::optional<std::array<double, 2>> eerste_piek;
        for (auto& p : paren_) {
            p->stand.stap(nu, p->meting, Bron::opname, 0.0);
            const auto piek = neem_piek(p->meting);
            if (!eerste_piek) eerste_piek = piek;
            for (int c = 0; c < p->kolommen; ++c) {
                const auto i = static_cast<std::size_t>(p->eerste + c);
                piek_[i] = std::max(piek_[i], piek[static_cast<std::size_t>(c)]);
                ppm_[i] = std::max(ppm_[i], p->stand.db()[static_cast<std::size_t>(c)]);
            }
        }
        luid_.verwerk();
        const Luidheidwaarden& w = luid_.lees();
        if (w.momentaan) hoogste_m_ = std::max(hoogste_m_.value_or(-HUGE_VAL), *w.momentaan);
        if (w.kort) hoogste_s_ = std::max(hoogste_s_.value_or(-HUGE_VAL), *w.kort);
        if (opties_.rapport) historie_.stap(nu, w.kort, w.momentaan);
        if (log_) {
            Cyclusmeting c;
            c.piek = eerste_piek;
            c.luid = w;
            c.ingang = opties_.naam;
            // The cycle measured the 20 ms before nu: they belong to the
            // second in which they began.
            if (auto regel = verzamelaar_.stap(nu - 20, c)) schrijf_log(*regel);
        }
    }

    void schrijf_log(const std::string& regel)
    {
        const auto fout = log_->schrijf(log_kop(), regel);
        if (fout && logmelding_.rfind("log niet", 0) != 0)
            logmelding_ = "log niet te schrijven (" + *fout + "): " + pad_tekst(log_->naam());
        else if (!fout && logmelding_.empty())
            logmelding_ = "log geschreven: " + pad_tekst(log_->naam());
    }

    Rapportgegevens rapportgegevens(const Analyse& a) const
    {
        Rapportgegevens r;
        r.waarden = a.waarden;
        r.hoogste_kort = a.hoogste_s;
        r.doel = opties_.doel;
        r.ingang = opties_.naam;
        r.eind_s = static_cast<std::int64_t>(a.duur_s);
        r.programmatijd = true;
        return r;
    }

    std::string schrijf_rapport(const Rapportgegevens& r) const
    {
        // One report drawn at a time: the toolkit's fonts are shared by the
        // threads that measure files side by side.
        static std::mutex tekenen;
        QByteArray png;
        {
            std::lock_guard slot(tekenen);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            teken_rapport(historie_, r).save(&buffer, "PNG");
        }
        // Written through the path as the system gave it: a name that is not
        // valid UTF-8 is written as it is, not as a text made of it.
        std::ofstream bestand(*opties_.rapport, std::ios::binary | std::ios::trunc);
        bestand.write(png.constData(), png.size());
        bestand.close();
        const bool gelukt = !png.isEmpty() && bestand.good();
        return (gelukt ? "rapport geschreven: " : "rapport niet te schrijven: ") + pad_tekst(*opties_.rapport);
    }

    int kanalen_;
    int sr_;
    const Analyseopties& opties_;
    std::vector<std::unique_ptr<Paar>> paren_;
    std::array<float, ANALYSE_BLOK * 2> paar_{};
    Luidheid luid_;
    Historie historie_;
    Logverzamelaar verzamelaar_;
    std::optional<Aanvulbestand> log_;
    std::string logmelding_;
    std::uint64_t gelezen_ = 0; // frames
    std::uint64_t cycli_ = 0;
    std::vector<double> piek_; // linear
    std::vector<double> ppm_;  // dB
    std::optional<double> hoogste_m_;
    std::optional<double> hoogste_s_;
};

} // namespace

Analyse analyseer_bestand(const std::filesystem::path& pad, const Analyseopties& opties, Voortgang* voortgang)
{
    Geluidsbestand bestand(pad, opties.spoor);
    if (voortgang) voortgang->totaal.store(bestand.frames(), std::memory_order_relaxed);
    Bestandsmeter meter(bestand.kanalen(), bestand.samplefrequentie(), bestand.indeling(), opties);
    const auto k = static_cast<std::size_t>(bestand.kanalen());
    std::vector<float> stuk(STUK_BLOKKEN * ANALYSE_BLOK * k);
    while (const std::size_t n = bestand.lees(stuk.data(), STUK_BLOKKEN * ANALYSE_BLOK)) {
        for (std::size_t f = 0; f < n; f += ANALYSE_BLOK)
            meter.blok(stuk.data() + f * k, std::min(ANALYSE_BLOK, n - f));
        if (voortgang) voortgang->gelezen.fetch_add(n, std::memory_order_relaxed);
    }
    return meter.einde();
}
