#include "app/meetkern.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/luidheidsrun.h"
#include "app/rapport.h"
#include "audio/audiostart.h"
#include "audio/ingangenbeheer.h"
#include "audio/keuze.h"
#include "audio/opname.h"
#include "bestand/padtekst.h"
#include "metering/decibel.h"

namespace {

std::int64_t monotone_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t systeemtijd_ms() { return QDateTime::currentMSecsSinceEpoch(); }

// The settings typed for the run; a feed's own silence threshold over the file's.
Instellingswaarden typeer(const Instellingen& w, const Startkeuzes& k)
{
    Instellingswaarden t = typeer_instellingen(w, k.luidheid, k.stilte.has_value() && !k.stilte_drempel, k.doel);
    if (k.stilte_drempel) t.stilte_drempel = *k.stilte_drempel;
    return t;
}

} // namespace

Meetkern::Meetkern(const Schalen& s, Startkeuzes k, QObject* ouder, Kerndelen d)
    : QObject(ouder), klok(k.klok ? std::move(k.klok) : monotone_ms),
      wandklok(k.wandklok ? std::move(k.wandklok) : systeemtijd_ms), keuzes(std::move(k)), delen(std::move(d)),
      schalen(s), instellingen(bij_begin.w), waarden(typeer(instellingen, keuzes)),
      weergave(instellingen.ballistiek.value_or(keuzes.modus), keuzes.proefbeeld),
      wacht(keuzes.stilte, waarden.stilte_drempel, keuzes.log, keuzes.luidheid ? keuzes.luidheidsalarm : std::nullopt)
{
    kies_begin_schaal(keuzes.schaal);
    if (keuzes.luidheid) run = std::make_unique<Luidheidsrun>(waarden.doelen, waarden.historie_min);

    if (!delen.ingangen) {
        eigen_ingangen = std::make_unique<Ingangenbeheer>();
        delen.ingangen = eigen_ingangen.get();
    }
    // A feed names its input as --device does: its input, waited for when away.
    const std::string bewaard = keuzes.bewaar_instellingen ? instellingen.ingang.value_or("") : std::string();
    invoer = new Opname(*delen.ingangen, weergave.stand().modus(), keuzes.loopback, bewaard, this);
    invoer->zet_herhalen(keuzes.bewaakt());
    invoer->zet_streng(!delen.feed.empty());
    if (run) invoer->zet_luidheid(run->meting());
    connect(invoer, &Opname::status, this, &Meetkern::zet_status);
    connect(invoer, &Opname::open_klaar, this, &Meetkern::open_geeindigd);
    connect(invoer, &Opname::verversen_begint, &toon, &Toon::pauzeer);
    connect(invoer, &Opname::ingangen_vernieuwd, this, [this] {
        emit ingangen_gewijzigd();
        toon.hervat();
    });
    connect(&toon, &Toon::uitgevallen, this, [this](const QString& reden) {
        emit toon_uitgevallen();
        zet_status(reden);
    });

    cyclustimer.setObjectName(QStringLiteral("cyclus"));
    cyclustimer.setSingleShot(true);
    cyclustimer.setInterval(20);
    // Qt's default coarse timer is Windows' system timer there, whose 15.6 ms
    // steps make 20 ms into 31: the drives' fixed 0.02 s would run at two
    // thirds of their speed.
    cyclustimer.setTimerType(Qt::PreciseTimer);
    connect(&cyclustimer, &QTimer::timeout, this, &Meetkern::tik);
}

Meetkern::~Meetkern()
{
    // An engine destroyed without its end must still stop the streams, whose
    // callbacks would otherwise outlive what they write into.
    if (!is_gesloten) {
        toon.stop();
        invoer->sluit();
    }
    // Before the input list it follows, when that list is the engine's own.
    delete invoer;
}

void Meetkern::begin()
{
    if (schaalfout) {
        emit bericht(*schaalfout);
        emit voor_terminal(*schaalfout);
    }
    if (bij_begin.kapot && !delen.instellingen) {
        meld(QString::fromLatin1(INSTELLINGEN_BESTAND), QString::fromStdString(*bij_begin.kapot));
        std::fprintf(stderr, "%s: %s\n", INSTELLINGEN_BESTAND, bij_begin.kapot->c_str());
    }
    bij_begin.w = te_bewaren(std::nullopt);
    for (const auto& melding : waarden.meldingen)
        meld(QString::fromLatin1(INSTELLINGEN_BESTAND), QString::fromStdString(melding));
    // A start choice that does not hold is said, not passed over in silence.
    if (keuzes.schaal && !schalen.bevat(*keuzes.schaal)) {
        meld(QStringLiteral("opdrachtregel"),
             QStringLiteral("--scale \"%1\" onbekend, \"%2\" geldt")
                 .arg(QString::fromStdString(*keuzes.schaal), QString::fromStdString(naam_van_schaal)));
    }
    if (keuzes.modus_gegeven && instellingen.ballistiek && *instellingen.ballistiek != keuzes.modus) {
        meld(QString::fromLatin1(INSTELLINGEN_BESTAND),
             QStringLiteral("--mode %1 genegeerd: het instellingenbestand kiest %2")
                 .arg(QString::fromLatin1(modus_naam(keuzes.modus)),
                      QString::fromLatin1(modus_naam(*instellingen.ballistiek))));
    }
    if (keuzes.heeft_audio) {
        audio_gestart(*keuzes.heeft_audio);
    } else {
        zet_status(QStringLiteral("bron openen"));
        auto* start = new Audiostart(this);
        connect(start, &Audiostart::gestart, this, &Meetkern::audio_gestart);
        start->begin();
    }
    if (delen.metriek) {
        metriek = delen.metriek;
    } else if (keuzes.metriek) {
        eigen_metriek = std::make_unique<Metriekdienst>(KORVEL_VERSIE);
        metriek = eigen_metriek.get();
        if (auto fout = metriek->start(*keuzes.metriek)) {
            eigen_metriek.reset();
            metriek = nullptr;
            // Told with every status text, as the meter goes on without it.
            metriek_fout_tekst = QStringLiteral("metrics: ") + QString::fromStdString(*fout);
            statustekst.weiger(*metriek_fout_tekst);
            toon_status();
            emit bericht(*metriek_fout_tekst);
        }
    }
    if (keuzes.cyclus) cyclustimer.start();
}

void Meetkern::kies_begin_schaal(std::optional<std::string> gekozen)
{
    if (!gekozen && instellingen.schaal && schalen.bevat(*instellingen.schaal)) gekozen = instellingen.schaal;
    naam_van_schaal = gekozen && schalen.bevat(*gekozen) ? *gekozen : schalen.namen().front();
    auto uitkomst = schalen.activeer(naam_van_schaal);
    if (auto* s = std::get_if<Schaal>(&uitkomst)) {
        actief = std::move(*s);
        return;
    }
    // A record that cannot serve as a scale: said once the run begins, and
    // the first scale that can is shown. Should none, the first built-in
    // scale's values are shown.
    schaalfout =
        QStringLiteral("schaal \"%1\" niet bruikbaar: %2")
            .arg(QString::fromStdString(naam_van_schaal), QString::fromStdString(std::get<std::string>(uitkomst)));
    for (const auto& naam : schalen.namen()) {
        if (auto andere = schalen.activeer(naam); std::holds_alternative<Schaal>(andere)) {
            naam_van_schaal = naam;
            actief = std::get<Schaal>(std::move(andere));
            return;
        }
    }
    actief = std::get<Schaal>(lees_schaal(ingebouwde_schalen().begin().value()));
}

void Meetkern::audio_gestart(bool heeft_audio)
{
    if (is_gesloten) return;
    invoer->zet_audio(heeft_audio);
    invoer->start(keuzes.apparaat);
    const auto& lijst = invoer->ingangen();
    if (keuzes.apparaat && delen.feed.empty() && !lijst.empty() && !zoek_ingang(lijst, *keuzes.apparaat)) {
        const QString gevraagd = QString::fromStdString(*keuzes.apparaat);
        const QString geldt = QString::fromStdString(invoer->ingang_naam());
        meld(QStringLiteral("opdrachtregel"),
             is_index(*keuzes.apparaat)
                 ? QStringLiteral("--device %1 is geen ingang, %2 geldt").arg(gevraagd, geldt)
                 : QStringLiteral("--device %1 is er nu niet, %2 geldt tot die ingang er is").arg(gevraagd, geldt));
    }
    // A tone ticked while the audio layer was starting has waited for it.
    toon.zet_audio(heeft_audio);
}

void Meetkern::open_geeindigd()
{
    if (!run) return;
    const bool open = invoer->stream() != nullptr;
    const auto na = run->na_open(open, invoer->sleutel(), invoer->kanalen(), invoer->rate(), invoer->indeling(),
                                 wandklok(), nieuwe_run);
    nieuwe_run = false;
    if (na.voeden) invoer->laat_luidheid_voeden();
    if (open) {
        invoer->vul_status_aan(QStringLiteral(", luidheid over %1 kanaal(en)").arg(run->meting()->gemeten_kanalen()));
    }
    if (na.nieuw) emit luidheid_herstart();
}

void Meetkern::tik()
{
    const std::int64_t nu = klok();
    invoer->bewaak();
    toon.bewaak();

    const Bronstaat staat{invoer->toon_actief(), invoer->demo(), invoer->verloren()};
    const Beeldwijziging w =
        weergave.stap(nu, invoer->meting(), staat, {actief.toon_db, actief.db_min, actief.rood_vanaf});
    if (run) luid_getoond = run->stap(nu, weergave.toont_invoer(), weergave.bron() == Bron::verloren);
    const std::int64_t wand = wandklok();
    const auto piek = neem_gemeten_piek();
    bewaak_stilte_en_log(nu, wand, piek);
    if (metriek) geef_metriek(nu, wand, piek);
    emit getikt(w, nu);

    if (keuzes.cyclus && !is_gesloten) cyclustimer.start();
}

std::optional<std::array<double, 2>> Meetkern::neem_gemeten_piek()
{
    // Taken only by those who read it, so that nothing else pays for it.
    if (!wacht.stilte() && !wacht.log() && !metriek && !wacht.luidheid()) return std::nullopt;
    // The input's own peaks count only while the display shows a stream that
    // is open and delivering.
    const auto piek = neem_piek(invoer->meting());
    if (weergave.bron() != Bron::opname || invoer->stream() == nullptr) return std::nullopt;
    return piek;
}

void Meetkern::geef_metriek(std::int64_t nu, std::int64_t wand, const std::optional<std::array<double, 2>>& piek)
{
    secondepiek.stap(wand, piek);
    Metriekwaarden m;
    const Meetwaarden& meting = invoer->meting();
    const bool gemeten = piek.has_value();
    for (int c = 0; c < 2; ++c) {
        if (const auto& p = secondepiek.vorige()) m.piek_dbfs[c] = (*p)[c];
        if (gemeten) m.niveau_dbfs[c] = lin2db(meting.kanalen[c].a.load());
        m.overs[c] = meting.overs[c].load();
    }
    if (gemeten) m.correlatie = meting.korr.load();
    if (run) {
        if (luid_getoond) {
            m.momentaan_lufs = luid_getoond->momentaan;
            m.kort_lufs = luid_getoond->kort;
            m.geintegreerd_lufs = luid_getoond->geintegreerd;
            m.bereik_lu = luid_getoond->bereik;
            m.ware_piek_dbtp = luid_getoond->ware_piek;
        }
        m.doel_lufs = run->doel().lufs;
        m.tolerantie_lu = run->doel().tolerantie;
        m.plafond_dbtp = run->doel().plafond;
    }
    if (wacht.stilte()) {
        m.stilte_s = static_cast<double>(wacht.stil_ms(nu)) / 1000.0;
        m.stiltealarm = wacht.alarm().has_value() && !wacht.alarm_weg();
        m.stiltealarmen = wacht.alarmen();
    }
    if (const auto& l = wacht.luidheid()) {
        m.luidheidsalarm = l->aan();
        m.luidheidsalarmen = l->alarmen();
    }
    if (!delen.feed.empty()) m.feed = delen.feed;
    m.opname_actief = gemeten;
    m.ingang_op = !invoer->verloren() && !invoer->demo() && invoer->heeft_audio();
    m.heropeningen = invoer->heropeningen();
    if (!invoer->ingangen().empty()) m.ingang = invoer->sleutel();
    metriek->zet(m);
}

void Meetkern::bewaak_stilte_en_log(std::int64_t nu, std::int64_t wand,
                                    const std::optional<std::array<double, 2>>& piek)
{
    if (!wacht.stilte() && !wacht.log() && !wacht.luidheid()) return;
    Toezichtstap s;
    s.nu = nu;
    s.wand = wand;
    s.piek = piek;
    s.verloren = weergave.bron() == Bron::verloren;
    if (luid_getoond) s.luid = *luid_getoond;
    if (run) s.doel = run->doel();
    // By its key; without an input, the state the list shows ("geen audio, …").
    s.ingang = invoer->sleutel().empty() ? invoer->ingang_naam() : invoer->sleutel();
    if (auto melding = wacht.stap(s)) zet_status(*melding);
    meld_luidheidsalarm();

    const std::optional<int> alarm = wacht.alarm();
    if (alarm == getoond_alarm) return;
    const std::optional<int> was = getoond_alarm;
    getoond_alarm = alarm;
    const bool weg = wacht.alarm_weg();
    statustekst.zet_alarm(alarm ? std::optional(alarmtekst(*alarm, weg)) : std::nullopt);
    toon_status();
    if (alarm.has_value() == was.has_value()) return;
    emit alarm_gewijzigd();
    if (alarm) {
        emit bericht(alarmtekst(*alarm, weg));
    } else {
        emit bericht(QStringLiteral("alarm voorbij na %1 s").arg(*was));
    }
}

void Meetkern::meld_luidheidsalarm()
{
    const auto& l = wacht.luidheid();
    if (!l || l->aan() == getoond_luidheidsalarm) return;
    getoond_luidheidsalarm = l->aan();
    emit luidheidsalarm_gewijzigd(l->aan());
    if (l->aan()) {
        emit bericht(luidheidsalarm_tekst(l->te_luid(), luid_getoond ? luid_getoond->kort : std::nullopt, run->doel(),
                                          *keuzes.luidheidsalarm));
    } else {
        emit bericht(QStringLiteral("luidheid weer binnen het doel"));
    }
}

void Meetkern::zet_status(const QString& tekst)
{
    statustekst.zet(tekst);
    toon_status();
    emit bericht(tekst);
}

void Meetkern::meld(const QString& bron, const QString& melding)
{
    const QString regel = bron + QStringLiteral(": ") + melding;
    statustekst.weiger(melding);
    toon_status();
    emit bericht(regel);
    emit voor_terminal(regel);
}

void Meetkern::toon_status() { emit status_gewijzigd(statustekst.tekst()); }

void Meetkern::reset_piek()
{
    weergave.stand().reset();
    invoer->wis_over();
}

void Meetkern::wissel_memo() { weergave.stand().wissel_memo(); }

void Meetkern::wissel_plus20() { weergave.stand().wissel_plus20(); }

std::optional<std::string> Meetkern::kies_schaal(const std::string& naam)
{
    auto uitkomst = schalen.activeer(naam);
    if (auto* reden = std::get_if<std::string>(&uitkomst)) {
        zet_status(QString("schaal \"%1\" niet bruikbaar: %2")
                       .arg(QString::fromStdString(naam), QString::fromStdString(*reden)));
        return *reden;
    }
    naam_van_schaal = naam;
    actief = std::get<Schaal>(std::move(uitkomst));
    toon.zet_niveau(actief.toon_db);
    reset_piek();
    return std::nullopt;
}

void Meetkern::kies_ingang(const std::string& tekst)
{
    reset_piek();
    nieuwe_run = true;
    invoer->kies(tekst);
}

void Meetkern::zet_toon_op_meter(bool aan)
{
    invoer->zet_toon_actief(aan);
    reset_piek();
}

void Meetkern::zet_toon_naar_uitgang(bool aan) { toon.zet_gewenst(aan, actief.toon_db); }

void Meetkern::wis_luidheid()
{
    if (!run) return;
    run->wis(wandklok());
    emit luidheid_herstart();
}

void Meetkern::kies_doel(std::size_t index)
{
    if (run) run->kies_doel(index);
}

void Meetkern::kies_spanne(int minuten)
{
    if (run) run->kies_spanne(minuten);
}

void Meetkern::schrijf_rapport()
{
    if (!run) return;
    const auto* log = wacht.log();
    zet_status(::schrijf_rapport(*run, luid_getoond, invoer->ingang_naam(), wandklok(), log ? &log->pad() : nullptr));
}

Instellingen Meetkern::te_bewaren(std::optional<QSize> venster) const
{
    Instellingen w = instellingen;
    w.ingang = invoer->te_bewaren();
    w.schaal = naam_van_schaal;
    w.ballistiek = weergave.stand().modus();
    if (venster) w.venster = *venster;
    if (run) {
        if (auto doel = run->te_bewaren_doel()) w.doel = *doel;
        if (auto spanne = run->te_bewaren_spanne()) w.historie_min = *spanne;
    }
    return w;
}

void Meetkern::sluit(std::optional<QSize> venster)
{
    if (is_gesloten) return;
    is_gesloten = true;
    cyclustimer.stop();
    metriek = nullptr;
    eigen_metriek.reset();
    // A file that could not be read stays as it is until the user changes a choice.
    const Instellingen nu = te_bewaren(venster);
    if (keuzes.bewaar_instellingen && (!bij_begin.kapot || andere_keuzes(bij_begin.w, nu)) &&
        !schrijf_instellingen(instellingen_pad(), nu))
        std::fprintf(stderr, "instellingen niet bewaard in %s\n", pad_tekst(instellingen_pad()).c_str());
    wacht.sluit();
    // A logged run leaves its report beside the log.
    if (const auto* log = wacht.log(); log && run) {
        const QString melding = ::schrijf_rapport(*run, luid_getoond, invoer->ingang_naam(), wandklok(), &log->pad());
        emit bericht(melding);
        emit voor_terminal(melding);
    }
    toon.stop();
    invoer->sluit();
}
