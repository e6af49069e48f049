// Meetkern: the engine of a run, with no widget. It owns the display cycle
// (the 20 ms timer, both clocks and the display model), the active scale, the
// capture with the input's identity, the tone, the loudness run, the watch
// (silence alarm and log), the report and the status text, and reads and
// writes the settings. The window and the headless run only show what it
// tells them and pass on what the user asks.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/metriekdienst.h"
#include "app/secondepiek.h"
#include "app/startkeuzes.h"
#include "app/statustekst.h"
#include "app/toezicht.h"
#include "app/toon.h"
#include "metering/beeld.h"
#include "scales/schalen.h"
#include "settings/instellingen.h"
#include "settings/instellingswaarden.h"

class Ingangenbeheer;
class Luidheidsrun;
class Opname;

// What the engines of one process share when it measures several feeds; a
// single run has its own of each.
struct Kerndelen {
    Ingangenbeheer* ingangen = nullptr;                  // the input list
    Metriekdienst* metriek = nullptr;                    // the endpoint, started by its owner
    const Bewaarde_instellingen* instellingen = nullptr; // the settings file, read once
    std::string feed;                                    // the feed's name in the metrics
};

class Meetkern : public QObject {
    Q_OBJECT

public:
    Meetkern(const Schalen& schalen, Startkeuzes keuzes, QObject* ouder = nullptr, Kerndelen delen = {});
    ~Meetkern() override;

    // Starts the audio layer (or takes the answer the start choices give) and
    // the display cycle. Separate from the constructor so that whoever shows
    // the engine is wired to its signals first.
    void begin();

    // One display cycle.
    void tik();

    // The end of the run, as a close of the window: the settings saved (with
    // the window's size, when there is a window), the log's last line, with
    // --loudness --log the report, then the streams closed. Once only.
    void sluit(std::optional<QSize> venster);
    bool gesloten() const { return is_gesloten; }

    Opname& opname() { return *invoer; }
    const Opname& opname() const { return *invoer; }
    Beeld& beeld() { return weergave; }
    const Meterstand& stand() const { return weergave.stand(); }
    const Schaal& schaal() const { return actief; }
    const std::string& schaal_naam() const { return naam_van_schaal; }
    const Schalen& alle_schalen() const { return schalen; }
    Luidheidsrun* luidheid() { return run.get(); }
    // The loudness readings of the last cycle; none while the input is not shown.
    const Luidheidwaarden* luidheid_getoond() const { return luid_getoond; }
    const Toezicht& toezicht() const { return wacht; }
    const Instellingen& bewaard() const { return instellingen; }
    QString status() const { return statustekst.tekst(); }
    // Why the metrics endpoint could not listen; none when it listens or was not asked for.
    const std::optional<QString>& metriek_fout() const { return metriek_fout_tekst; }

    // The user's actions.
    void reset_piek();
    void wissel_memo();
    void wissel_plus20();
    // A new scale; the reason it cannot serve, the active one staying.
    std::optional<std::string> kies_schaal(const std::string& naam);
    void kies_ingang(const std::string& tekst);
    void zet_toon_op_meter(bool aan);
    void zet_toon_naar_uitgang(bool aan);
    bool toon_naar_uitgang() const { return toon.gewenst(); }
    void wis_luidheid();
    void kies_doel(std::size_t index);
    void kies_spanne(int minuten);
    void schrijf_rapport();

signals:
    // The status text changed; the whole text.
    void status_gewijzigd(const QString& tekst);
    // A text worth a line of its own in a run without a window: every new
    // status text, a refused setting, and the alarm's start and end.
    void bericht(const QString& tekst);
    // A text that a run with a window also prints on its terminal: a start
    // choice that does not hold, a scale that cannot serve, the report
    // written at the end.
    void voor_terminal(const QString& tekst);
    // The input list was read, and the entry at Opname::geopend() opens.
    void ingangen_gewijzigd();
    // The tone on the output stopped by itself or could not play.
    void toon_uitgevallen();
    // A display cycle ran at nu (ms, monotonic); w: what changed in it.
    void getikt(const Beeldwijziging& w, std::int64_t nu);
    // The alarm went on or off.
    void alarm_gewijzigd();
    // The loudness alarm went on or off.
    void luidheidsalarm_gewijzigd(bool aan);
    // The loudness run started anew: its history is empty.
    void luidheid_herstart();

private:
    void kies_begin_schaal(std::optional<std::string> schaal);
    void audio_gestart(bool heeft_audio);
    void open_geeindigd();
    void zet_status(const QString& tekst);
    // A start choice that does not hold, told with what it came from: the
    // settings file or the command line.
    void meld(const QString& bron, const QString& tekst);
    void toon_status();
    std::optional<std::array<double, 2>> neem_gemeten_piek();
    void bewaak_stilte_en_log(std::int64_t nu, std::int64_t wand, const std::optional<std::array<double, 2>>& piek);
    void meld_luidheidsalarm();
    void geef_metriek(std::int64_t nu, std::int64_t wand, const std::optional<std::array<double, 2>>& piek);
    Instellingen te_bewaren(std::optional<QSize> venster) const;

    // The clocks first: every owner below may read them.
    std::function<std::int64_t()> klok;
    std::function<std::int64_t()> wandklok;
    Startkeuzes keuzes;
    Kerndelen delen;
    Schalen schalen;
    // The settings file as found, then the start choices.
    Bewaarde_instellingen bij_begin = delen.instellingen ? *delen.instellingen : open_instellingen(instellingen_pad());
    Instellingen instellingen;  // the settings as found at start
    Instellingswaarden waarden; // and typed, with the refused values' messages
    std::string naam_van_schaal;
    Schaal actief;
    Beeld weergave;
    Statustekst statustekst;
    Toezicht wacht;
    std::unique_ptr<Luidheidsrun> run; // --loudness
    const Luidheidwaarden* luid_getoond = nullptr;
    Opname* invoer = nullptr;
    Toon toon;
    std::optional<int> getoond_alarm;
    bool getoond_luidheidsalarm = false;
    std::unique_ptr<Ingangenbeheer> eigen_ingangen; // a single run's input list
    Secondepiek secondepiek;                        // --metrics
    std::unique_ptr<Metriekdienst> eigen_metriek;   // --metrics of a single run
    Metriekdienst* metriek = nullptr;               // that one, or the feeds' shared one
    std::optional<QString> metriek_fout_tekst;
    std::optional<QString> schaalfout; // the scale chosen at start could not serve
    QTimer cyclustimer{this};          // the next cycle, 20 ms after the end of the last
    bool is_gesloten = false;
    bool nieuwe_run = false; // the user chose an input: its open starts a new loudness run
};
