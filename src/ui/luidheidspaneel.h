// Luidheidspaneel: the loudness panel below the correlation panel. On top
// the loudness history; below it the caption "Luidheid", readouts of
// momentary, short-term and integrated loudness, loudness range and true
// peak, the "Wis" button, the lists of targets and of history spans and a bar
// of the short-term loudness. It shows what it is given and keeps the
// history of it; the target decides what shows red (too loud) and what shows
// in a colour of its own (below the target's band). "Wis" asks first when it
// would clear more than a minute of measuring.
#pragma once

#include <QFrame>
#include <array>
#include <optional>
#include <string>

#include "metering/doel.h"
#include "metering/historie.h"
#include "metering/luidheid.h"

class QComboBox;
class QPushButton;
class QStyle;
class Historiestrook;
class Luidheidsbalk;
class Uitlezing;

class Luidheidspaneel : public QFrame {
    Q_OBJECT

public:
    // historie: the run's history, which the strip shows; knopstijl: the
    // flat look of the window's buttons, for "Wis".
    Luidheidspaneel(const Historie& historie, QStyle* knopstijl, QWidget* ouder = nullptr);

    // Once per display cycle: the readings, or none (no input measured, or the
    // tone on the meter), which shows "  -" everywhere and an unlit bar. A
    // label is touched only when its text or colour changes.
    void laat_zien(const Luidheidwaarden* waarden);

    // Once per display cycle, after the history's step: the strip follows
    // it, with the integrated loudness shown (none hides its line).
    void volg(std::optional<double> geintegreerd);
    // The run started anew: the strip draws its empty history.
    void historie_gewist();

    // The history spans the list offers, in minutes; the default first.
    static constexpr auto SPANNES = HISTORIE_SPANNES_MIN;
    // The span shown, in minutes; an unknown one leaves it as it is.
    void zet_spanne(int minuten);
    int spanne() const;

    // The history the strip shows.
    const Historie& geschiedenis() const { return historie; }

    // Measuring of more than this long since the last clear is cleared only
    // after a question.
    static constexpr std::int64_t WIS_ZONDER_VRAAG_MS = 60'000;

    // The targets the list offers, and the one chosen (an index into them).
    void zet_doelen(const std::vector<Doel>& doelen, std::size_t gekozen);
    const Doel& doel() const { return doelen[gekozen]; }

signals:
    void wis();            // "Wis" pressed: a new loudness run
    void doel_gekozen();   // the user chose a target in the list
    void spanne_gekozen(); // the user chose a history span
    void rapport();        // "Rapport" pressed

private:
    struct Veld {
        Uitlezing* label = nullptr;
        std::optional<double> waarde; // the value the text was made of
        std::string tekst = "  -";
        std::optional<QRgb> kleur; // colour shown; none before the first cycle
    };
    void zet(Veld& veld, std::optional<double> waarde, bool met_vloer, const QColor& kleur);
    // The colour of a loudness reading against the target.
    QColor luid_kleur(std::optional<double> lufs) const;
    void kies_doel(int index);
    void vraag_wis();
    void wis_alles();

    std::array<Veld, 5> velden; // M, S, I, LRA, TP
    QComboBox* k_doel = nullptr;
    QComboBox* k_spanne = nullptr;
    const Historie& historie;
    Historiestrook* strook = nullptr;
    Luidheidsbalk* balk = nullptr;
    std::vector<Doel> doelen = standaard_doelen();
    std::size_t gekozen = 0;
};
