// Luidheidsrun: one loudness measurement from its start to its end, with
// everything that describes it: the measurement (M, S, I, LRA, TP), its
// history, its start time, the target and the history's span. One rule
// decides when a run starts anew, so that I, LRA, TP, the history and the
// report always describe the same run:
//  - "Wis", the user's choice of an input (the same one too), a fall back
//    to another input, or the same input with another channel layout starts
//    a new run;
//  - the same input (by its key) opened again continues the run: the
//    watchdog, a retry, a sound server that restarted (at another rate too),
//    a re-read list that numbers it anew; the gap shows as empty points in
//    the history.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "metering/doel.h"
#include "metering/historie.h"
#include "metering/kanaalindeling.h"
#include "metering/luidheid.h"

class Luidheidsrun {
public:
    // doelen: the targets offered and the one chosen at start; spanne: the
    // history's span in minutes as saved.
    Luidheidsrun(Doelkeuze doelen, std::optional<int> spanne);

    // The measurement the capture feeds.
    const std::shared_ptr<Luidheid>& meting() const { return luid; }

    // After an open of the input with key `sleutel`, at wand
    // (ms since 1970 UTC): whether the new stream may feed the measurement,
    // and whether a new run began.
    struct Na_open {
        bool voeden = false;
        bool nieuw = false;
    };
    // indeling: where the host says each channel sits (empty: the standard
    // order); gekozen: the user chose the input, which starts a new run.
    Na_open na_open(bool open, const std::string& sleutel, int kanalen, double sr, const Kanaalindeling& indeling,
                    std::int64_t wand, bool gekozen = false);

    // "Wis": a new run at wand.
    void wis(std::int64_t wand);

    // Once per display cycle at nu (ms, monotonic): takes in what the
    // capture queued and adds the history's points. toont_invoer: the cycle
    // shows the input; verloren: its capture is lost. The readings to show,
    // none while the input is not shown; while it is lost, without M and S.
    const Luidheidwaarden* stap(std::int64_t nu, bool toont_invoer, bool verloren);

    const Historie& historie() const { return geschiedenis; }
    std::int64_t begin_ms() const { return begin; }

    const std::vector<Doel>& doelen() const { return keuze.doelen; }
    const Doel& doel() const { return keuze.doelen[keuze.gekozen]; }
    std::size_t gekozen_doel() const { return keuze.gekozen; }
    void kies_doel(std::size_t index);
    int spanne() const { return spanne_min; }
    void kies_spanne(int minuten);
    // What the settings file keeps: a choice once made in this run.
    std::optional<std::string> te_bewaren_doel() const;
    std::optional<int> te_bewaren_spanne() const;

private:
    std::shared_ptr<Luidheid> luid = std::make_shared<Luidheid>();
    Historie geschiedenis;
    std::int64_t begin = 0;
    std::string ingang; // the key of the input this run measures
    Kanaalindeling vorige_indeling;
    Doelkeuze keuze;
    int spanne_min;
    bool doel_gekozen = false;
    bool spanne_gekozen = false;
    Luidheidwaarden zonder_kort;
};
