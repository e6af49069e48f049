// The window's watch over a run: the silence alarm of --silence with its lamp
// and status text, and the log of --log. Both follow what the display cycle
// measured; their rules live in Stiltewacht and Logboek.
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <cstdio>

#include "app/logboek.h"
#include "app/meter.h"
#include "audio/opname.h"
#include "ui/bouwstenen.h"
#include "ui/thema.h"

namespace {

std::int64_t systeemtijd_ms() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

void Meter::begin_toezicht(const Startkeuzes& keuzes)
{
    wandklok = keuzes.wandklok ? keuzes.wandklok : systeemtijd_ms;
    if (keuzes.stilte) {
        double drempel = STILTE_DREMPEL;
        if (const auto& waarde = bewaard.stilte_drempel) {
            if (waarde->is_number() && stilte_drempel_geldig(waarde->get<double>())) {
                drempel = waarde->get<double>();
            } else {
                meld_instelling(QStringLiteral("stilte_drempel %1 geweigerd (%2 tot %3 dBFS), %4 dBFS geldt")
                                    .arg(QString::fromStdString(waarde->dump()))
                                    .arg(STILTE_DREMPEL_MIN)
                                    .arg(STILTE_DREMPEL_MAX)
                                    .arg(STILTE_DREMPEL));
            }
        }
        stiltewacht.emplace(*keuzes.stilte, drempel);
    }
    if (keuzes.log) logboek = std::make_unique<Logboek>(*keuzes.log);
}

void Meter::meld_instelling(const QString& melding)
{
    std::printf("%s: %s\n", INSTELLINGEN_BESTAND, melding.toUtf8().constData());
    std::fflush(stdout);
    instellingen_melding += (instellingen_melding.isEmpty() ? "" : "; ") + melding;
}

void Meter::_bouw_stillamp(QWidget* uitlezing)
{
    // The over lamp gives up the right half of its place.
    constexpr int BREEDTE = 33;
    lbl_ovr->setFixedSize(BREEDTE, lbl_ovr->height());
    lbl_stil = etiket(uitlezing, "STIL", thema::OVER_UIT_ACHTER, thema::OVER_UIT_TEKST);
    lbl_stil->setObjectName("stil");
    lbl_stil->setFont(lbl_ovr->font());
    lbl_stil->setAlignment(Qt::AlignCenter);
    lbl_stil->setFixedSize(BREEDTE, lbl_ovr->height());
    lbl_stil->move(lbl_ovr->x() + lbl_ovr->width() + 2, lbl_ovr->y());
}

void Meter::bewaak_stilte_en_log(std::int64_t nu)
{
    if (!stiltewacht && !logboek) return;
    // The input's own peaks count only while the display shows a stream that
    // is open and delivering.
    const auto piek = neem_piek(invoer->meting());
    const bool gemeten = beeld.bron() == Bron::opname && invoer->stream() != nullptr;
    const std::optional<std::array<double, 2>> meting = gemeten ? std::optional(piek) : std::nullopt;

    if (stiltewacht) {
        stiltewacht->stap(nu, meting);
        const std::optional<int> alarm = stiltewacht->alarm();
        if (alarm.has_value() != getoonde_stilte.has_value()) {
            QPalette pal = lbl_stil->palette();
            pal.setColor(QPalette::WindowText, alarm ? thema::OVER_AAN_TEKST : thema::OVER_UIT_TEKST);
            pal.setColor(QPalette::Window, alarm ? thema::AAN_ROOD : thema::OVER_UIT_ACHTER);
            lbl_stil->setPalette(pal);
        }
        if (alarm != getoonde_stilte) {
            getoonde_stilte = alarm;
            laat_status_zien();
        }
    }

    if (logboek) {
        Cyclusmeting c;
        c.piek = meting;
        if (luidpaneel && beeld.toont_invoer()) c.luid = invoer->luidheid()->lees();
        if (stiltewacht) c.stilte = stiltewacht->alarm().has_value();
        c.ingang = (audio_bekend ? keuze->currentText().toStdString() : bewaarde_ingang());
        if (auto melding = logboek->stap(wandklok(), c)) toon_status(*melding);
    }
}
