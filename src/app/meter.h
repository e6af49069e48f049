// Meter: the program's window. It builds the three panels, owns their widgets,
// the capture, the tone output and the display model, runs the 20 ms display
// cycle, wires the controls and reads and writes the settings. What it shows
// comes from those owners; nothing below it knows the window.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/luisteradres.h"
#include "audio/toonuitgang.h"
#include "metering/beeld.h"
#include "metering/stiltewacht.h"
#include "scales/schalen.h"
#include "settings/instellingen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStyle;
class Korrelatiebalk;
class Logboek;
class Luidheidspaneel;
class Niveaubalken;
class Opname;
class Statusregel;
class Uitlezing;

// The start choices from the command line, and how the window runs.
struct Startkeuzes {
    std::optional<int> apparaat;              // --device
    Modus modus = Modus::ppm;                 // --mode
    bool loopback = false;                    // --loopback
    bool luidheid = false;                    // --loudness
    std::optional<std::string> schaal;        // --scale
    std::optional<int> stilte;                // --silence: seconds of silence before the alarm
    std::optional<std::filesystem::path> log; // --log
    std::optional<Luisteradres> metriek;      // --metrics: where the metrics endpoint listens
    // Whether the audio layer started. Empty: the window starts it on a
    // thread of its own and fills the input list once it is up, so that the
    // window is on the screen while the audio layer probes its devices.
    std::optional<bool> heeft_audio = false;
    // Milliseconds on a monotonic clock for the peak hold; the steady
    // clock when empty. Tests pass a clock of their own.
    std::function<std::int64_t()> klok;
    // Milliseconds since 1970 UTC for the log; the system's clock when empty.
    std::function<std::int64_t()> wandklok;
    // Run the 20 ms display cycle. Tests that drive tik() themselves
    // switch it off, so that no cycle runs between their steps.
    bool cyclus = true;
    // Let the demo picture move the needles while no input is open. Tests
    // that set the needles themselves switch it off.
    bool proefbeeld = true;
};

class Meter : public QWidget {
    Q_OBJECT

public:
    explicit Meter(const Schalen& schalen, Startkeuzes keuzes = {}, QWidget* ouder = nullptr);
    ~Meter() override;

    // One display cycle.
    void tik();

    // The capture, whose needles the display shows.
    Opname& opname() { return *invoer; }
    const Meterstand& stand() const { return beeld.stand(); }
    const std::string& schaal_naam() const { return naam_van_schaal; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void kies_begin_schaal(std::optional<std::string> schaal);
    void _bouw_paneel();
    QPushButton* _knop(QWidget* ouder, const QString& tekst, const char* naam, void (Meter::*opdracht)());
    void _bouw_korrelatie();
    void _bouw_luidheid();
    void _bouw_bediening();
    void herstel_venster();
    QSize past_op_scherm(QSize maat) const;
    void audio_gestart(bool heeft_audio);
    void vul_apparaten();
    void toon_ingangen(std::size_t positie);
    void ingang_gekozen();
    void stop_toon_voor_verversen();
    void ingangen_vernieuwd(std::size_t positie);
    std::string bewaarde_ingang() const; // "ingang" of the settings file, or ""
    std::string gekozen_ingang() const;  // what the settings file saves as "ingang"
    void start_stream();
    void open_geeindigd();
    void toon_status(const QString& tekst);
    void laat_status_zien();

    // The silence alarm and the log (toezicht.cpp).
    void begin_toezicht(const Startkeuzes& keuzes);
    void meld_instelling(const QString& melding);
    void kies_begin_doel();
    void schrijf_rapport(bool bij_sluiten); // rapport.cpp
    std::filesystem::path rapport_pad() const;
    void _bouw_stillamp(QWidget* uitlezing);
    void bewaak_stilte_en_log(std::int64_t nu);

    void wissel_memo();
    void wissel_plus20();
    void reset_piek();
    void benoem_toon();
    void kies_schaal();
    void wissel_toon();
    void wissel_uitgang();
    void bewaak_uitgang();
    void zet_uitgang_uit(const QString& reden);
    void bewaar_instellingen();
    void sluit();

    Schalen schalen;
    Instellingen bewaard; // the settings as found at start
    std::string naam_van_schaal;
    Schaal schaal;
    Beeld beeld;
    Opname* invoer = nullptr;
    std::optional<int> gevraagd_apparaat; // --device
    bool audio_bekend = false;            // the audio layer's start has been answered
    bool toon_wacht_op_lijst = false;     // the tone stopped while the input list is read again
    Toonuitgang toonuitgang;

    QStyle* knopstijl = nullptr; // the flat look of the panel's buttons
    QPushButton* k_memo = nullptr;
    QPushButton* k_plus = nullptr;
    QImage logo;
    QLabel* lbl_ovr = nullptr;
    QLabel* lbl_stil = nullptr; // only with --silence
    std::array<Uitlezing*, 2> lbl_db{nullptr, nullptr};
    Niveaubalken* balken = nullptr;
    Korrelatiebalk* korrelatie = nullptr;
    Luidheidspaneel* luidpaneel = nullptr;   // only with --loudness
    int luid_hoogte = 0;                     // what the loudness panel adds to the window's height
    std::optional<std::string> gekozen_doel; // the target the user chose in the panel
    std::optional<int> gekozen_spanne;       // and the history's span, in minutes
    std::int64_t luid_begin = 0;             // wall clock (ms since 1970) of the loudness's start or last Wis
    QComboBox* k_schaal = nullptr;
    QComboBox* keuze = nullptr;
    QCheckBox* v_toon = nullptr;
    QCheckBox* v_toon_uit = nullptr;
    Statusregel* status = nullptr;
    QString statustekst;          // the last status text; the silence alarm shows over it
    QString instellingen_melding; // a value refused from the settings file, told with every status text

    std::optional<Stiltewacht> stiltewacht; // --silence
    std::optional<int> getoonde_stilte;     // the alarm's seconds as shown
    std::unique_ptr<Logboek> logboek;       // --log
    std::function<std::int64_t()> wandklok;

    std::function<std::int64_t()> klok;
    bool cyclus;
    QTimer cyclustimer{this}; // the next cycle, 20 ms after the end of the last
    bool gesloten = false;
};
