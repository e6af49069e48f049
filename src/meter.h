// Meter: the application object and top-level window. It holds all run-time
// state; its member functions live in the folder of their subsystem.
#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <portaudio.h>

#include "metering/blokanalyse.h"
#include "scales/schalen.h"

class Terugluisteren;

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStyle;
class Doek;

// The audio layer is available: PortAudio initialised at start. Fixed for the run.
extern bool HEEFT_AUDIO;

inline constexpr int PIEKHOUD_MS = 1500;
inline constexpr double TOON_HZ = 1000.0;

// Named colours.
inline const QColor AAN_AMBER{"#f58a11"};
inline const QColor UIT_AMBER{"#2a1602"};
inline const QColor AAN_ROOD{"#e8281c"};
inline const QColor UIT_ROOD{"#330705"};
inline const QColor PIEK{"#ffd9a0"};
inline const QColor PANEEL{"#0b0b0c"};
inline const QColor ACHTER{"#000000"};

class Meter;

// State that the audio callbacks and the open worker write. It is held by a
// shared pointer, so it outlives the window for a worker or callback that is
// still running when the window closes.
struct Gedeeld {
    Meetwaarden meting;       // the needles `kanalen`, `over` and `korr`
    Modus modus = Modus::ppm; // fixed before any other thread starts
    bool loopback = false;    // likewise
    // With --loopback: what each device measures; made before the first open.
    std::shared_ptr<const Terugluisteren> terugluisteren;
    std::atomic<PaStream*> stream{nullptr};
    std::atomic<int> kolommen{2}; // columns of the open capture stream
    std::atomic<double> sr_in{48000.0};
    std::atomic<double> laatste_audio{0.0};
    std::atomic<bool> demo{false};
    std::atomic<bool> toon_actief{false};
    std::atomic<int> sr_uit{48000};
    std::atomic<long> fase{0};

    // GUI thread only: the window that takes the worker's outcome, or null
    // once it is gone.
    Meter* venster = nullptr;
};

class Meter : public QWidget {
    Q_OBJECT

public:
    Meter(std::optional<int> apparaat = std::nullopt, const std::string& modus = "ppm", bool loopback = false,
          std::optional<std::string> schaal = std::nullopt, bool heeft_audio = HEEFT_AUDIO);
    ~Meter() override;

    // Settings file (settings/)
    Json laad_instellingen();
    void bewaar_instellingen();
    void herstel_venster(); // the saved window size, from bewaard

    // Window (ui/)
    void _bouw_paneel();
    QPushButton* _knop(QWidget* ouder, const QString& tekst, void (Meter::*opdracht)());
    void _bouw_korrelatie();
    void leg_korrelatie_uit();
    void _bouw_bediening();

    // Capture (audio/)
    void vul_apparaten(std::optional<int> voorkeur);
    void start_stream();
    static void _open_stream(const std::shared_ptr<Gedeeld>& gedeeld, int apparaat);
    void _klaar(const QString& uitkomst);
    static int audio(const void* invoer, void* uitvoer, unsigned long frames, const PaStreamCallbackTimeInfo* tijd,
                     PaStreamCallbackFlags vlaggen, void* gebruiker);

    // Level bars (ui/)
    void leg_uit();
    double seg_plaats(int i) const;

    void bewaak_bron();
    void sluit_invoer(); // shut-down: stop and close the capture stream

    void tik();
    void wissel_memo();
    void wissel_plus20();

    // Reference tone (audio/)
    void benoem_toon();
    void kies_schaal();
    void wissel_toon();
    void wissel_uitgang();
    static int toon_naar_buiten(const void* invoer, void* uitvoer, unsigned long frames,
                                const PaStreamCallbackTimeInfo* tijd, PaStreamCallbackFlags vlaggen, void* gebruiker);
    void sluit_uitgang(); // shut-down: stop and close the tone output stream

    void reset_piek();
    void sluit();

    // Run-time state, in the order the constructor sets it.
    Json bewaard;
    std::string schaal_naam;
    std::shared_ptr<Gedeeld> gedeeld = std::make_shared<Gedeeld>();
    std::array<double, 2> db{-100.0, -100.0};
    std::array<double, 2> piek{-200.0, -200.0};
    std::array<std::int64_t, 2> piek_tijd{0, 0};
    bool memo = false;
    bool plus20 = false;
    Modus modus = Modus::ppm;
    bool loopback = false;
    bool bezig = false;
    double hervat_klok = 0.0;
    PaStream* uitgang = nullptr;
    std::vector<int> korr_blok;
    std::vector<QRgb> korr_kleur;
    double demo_t = 0.0;
    int aantal = 1;
    std::array<std::vector<int>, 2> segmenten;
    std::array<std::vector<QRgb>, 2> kleuren;

    // Made by the builders and operations.
    bool heeft_audio = false;
    QPushButton* k_memo = nullptr;
    QPushButton* k_plus = nullptr;
    QImage logo;
    QLabel* lbl_ovr = nullptr;
    std::array<QLabel*, 2> lbl_db{nullptr, nullptr};
    Doek* canvas = nullptr;
    Doek* k_canvas = nullptr;
    int korr_n = 61;
    QComboBox* k_schaal = nullptr;
    QComboBox* keuze = nullptr;
    QCheckBox* v_toon = nullptr;
    QCheckBox* v_toon_uit = nullptr;
    QLabel* status = nullptr;
    std::vector<std::pair<int, std::string>> apparaten;
    int steek = 4;

    // The 0/1 values of the two tone check buttons.
    int toon() const;
    int toon_uit_aan() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void kleur_korrelatie(); // display cycle, step 7
    void kleur_segmenten();  // display cycle, step 8
    void demo_drive();
    void toon_drive();
    // What the readouts and the over lamp show now; the builder's "  -" in
    // its own colour and the unlit lamp match none of the cycle's states.
    std::array<std::string, 2> getoond_tekst{"  -", "  -"};
    std::array<std::optional<bool>, 2> getoond_rood;
    std::optional<bool> getoond_over;
    bool gesloten = false;
    QTimer klok;                 // schedules the next display cycle, 20 ms after the end of the last
    QStyle* knopstijl = nullptr; // the flat look of the panel's buttons, owned by the window
};
