// Opname: the capture of one input. It follows the process's input list
// (ingangenbeheer.h) and owns the choice of its input (--device or a feed's
// input, the saved key, the user's choice: it alone decides which entry
// opens), the watchdog and the retries, and says each outcome as a status
// text. The stream itself, its callback and its open on the audio thread are
// the capture chain's (opnameketen.h).
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <portaudio.h>

#include "audio/ingangenbeheer.h"
#include "audio/keuze.h"
#include "audio/opnameketen.h"

class Opname : public QObject, public Lijstvolger {
    Q_OBJECT

public:
    // Until zet_audio() the audio layer counts as not started, and no demo runs.
    // With audio, a watch on the platform's devices runs from then on.
    // bewaard: the input the settings file saved ("" for none); beheer: the
    // process's input list, which outlives the capture.
    Opname(Ingangenbeheer& beheer, Modus modus, bool loopback, std::string bewaard, QObject* ouder = nullptr);
    // Stops and closes the stream, never waiting long on a dead server.
    ~Opname() override;

    // Whether the audio layer started. Without it the demo runs.
    void zet_audio(bool heeft_audio);
    bool heeft_audio() const { return audio; }

    // The start: reads the list and opens the entry of the start rules,
    // --device (`apparaat`) first, then the saved text. What the user asked
    // for at start stays their choice for the run, also when its device comes
    // only later.
    void start(std::optional<std::string> apparaat);

    // The user chose the input with this key: it is their choice for the
    // run, and it opens (after an open under way, if one is).
    void kies(const std::string& sleutel);

    // The inputs, in device order, and the position of the one measured or
    // being opened (0 when the list is empty).
    const std::vector<Ingang>& ingangen() const { return lijst; }
    std::size_t geopend() const { return positie_open; }
    bool bezig() const override { return open_bezig; }

    // The input's name without its position in the list ("{name}  [{host
    // API}]"): the entry measured, or the list's own text when it has none;
    // the saved text until the audio layer has answered. The report uses it.
    std::string ingang_naam() const;
    // The key of the entry measured or being opened; "" without one. The
    // log, the metrics and the loudness run name the input by it.
    std::string sleutel() const;
    // What the settings file saves as "ingang": the key of the user's
    // choice, also while a stand-in is measured because its device is away.
    std::string te_bewaren() const;

    // A run that nobody may be watching (--headless, --silence, --log) tries
    // a failed open again by itself: after 2.5 s, then twice as long each
    // time up to 30 s, and at once when the devices change. A try reads the
    // list anew first when the failure said PortAudio's devices are out of
    // date (a WASAPI device invalidated or of a changed format, an audio
    // service restarted after a resume).
    void zet_herhalen(bool aan) { herhalen = aan; }
    // A feed measures the input it names or nothing: while that input is
    // away no other stands in, and the capture counts as lost.
    void zet_streng(bool aan) { streng = aan; }

    // The watchdog, once per display cycle: a stream that delivered no block
    // for 1.5 s is opened again, at most once every 2.5 s.
    void bewaak();

    // The user opens the list: a list that may be out of date is read now.
    void lijst_geopend() { beheer.lijst_geopend(); }

    // The list's life (Lijstvolger). After a change of the platform's devices
    // the list is read again as wanneer_verversen says: at once, or when the
    // user opens the list or the measurement falls silent. Then the entry of
    // kies_na_wijziging opens.
    Verversen bij_wijziging(bool standaarduitgang) const override;
    std::shared_ptr<Opnamestaat> opnamestaat() const override { return keten.gedeeld(); }
    void lijst_verdwijnt(const QString& tekst) override;
    void lijst_gelezen(bool heeft_audio, const std::vector<Ingang>& nieuw) override;

    // Whether the capture is lost: audio runs and no demo, but no stream is
    // open (a failed open, one under way, or no input left) or the open
    // stream has delivered no block for as long as the watchdog waits.
    bool verloren() const;
    // Whether an input was opened in this run: from then on a loss shows as
    // a loss, never as the demo picture.
    bool had_invoer() const { return ooit_geopend; }

    // The tone on the meter. While it is on, the callback leaves the needles,
    // the over lamp and the correlation alone, and the watchdog rests.
    void zet_toon_actief(bool aan);
    bool toon_actief() const { return keten.toon_actief(); }

    // The loudness measurement the callback feeds, set before the first
    // open; its owner starts or continues it after each open (open_klaar)
    // and then lets the new stream feed it.
    void zet_luidheid(std::shared_ptr<Luidheid> luidheid) { keten.zet_luidheid(std::move(luidheid)); }
    void laat_luidheid_voeden() { keten.laat_luidheid_voeden(); }
    // Channels and rate of the stream opened last.
    int kanalen() const { return keten.kanalen(); }
    double rate() const { return keten.rate(); }
    // Where the host says each channel of that stream sits; empty where it says nothing.
    const Kanaalindeling& indeling() const { return keten.indeling(); }
    // While open_klaar is handled: words to add to the open's status text
    // (how many channels the loudness measures).
    void vul_status_aan(const QString& tekst) { aanvulling += tekst; }

    bool demo() const { return is_demo; }
    // What the capture measures; only its callback writes it.
    const Meetwaarden& meting() const { return keten.meting(); }
    // Puts the over lamp out (Reset).
    void wis_over() { keten.wis_over(); }
    // Monotonic time of the last captured block.
    double laatste_blok() const { return keten.laatste_blok(); }
    PaStream* stream() const { return keten.stream(); }
    // Re-opens since the start, by the watchdog or after a failed open.
    std::uint64_t heropeningen() const { return heropend; }

    // Stops and closes the stream (the end of the run).
    void sluit();

signals:
    void status(const QString& tekst);
    // An open has ended, whatever its outcome; its status text follows.
    void open_klaar();
    // The list is about to be read again: every other stream must close now.
    void verversen_begint();
    // The list has been read (at start or again): ingangen() holds it, and
    // the entry at geopend() is being opened.
    void ingangen_vernieuwd();

private:
    void zoek_ingangen();
    void open(std::size_t positie);
    void klaar(const Openuitkomst& uitkomst);
    // Sets the time of the next try, each wait twice the last up to 30 s;
    // the words that say so in a status text.
    QString plan_nieuwe_poging();
    bool meet_nu() const;
    // A strict capture's input is not in the list.
    bool afwezig() const;
    void meld_afwezig();

    Ingangenbeheer& beheer;
    Opnameketen keten;
    bool audio = false;
    bool is_demo = false; // the demo picture runs: no audio, or no input ever found
    bool gestart = false; // start() has run: the list and the name are the audio layer's
    bool ooit_geopend = false;
    std::vector<Ingang> lijst;
    bool open_bezig = false;
    std::size_t positie_open = 0;
    std::optional<std::size_t> na_open;  // the user's choice made while an open ran
    double hervat_klok = 0.0;            // monotonic time of the watchdog's last restart
    std::string wens;                    // the user's choice: a key (or a saved entry text of old)
    std::string bewaard;                 // the saved text, for the start rules
    std::optional<std::string> gevraagd; // --device: a key or an index
    std::string gevraagde_sleutel;       // the key of its entry, once a list had it
    // Tries after a failed open, for runs that watch.
    bool herhalen = false;
    bool streng = false;
    std::optional<double> opnieuw_om; // monotonic time of the next try
    double wachttijd = 0.0;           // s before the try after that
    std::uint64_t heropend = 0;
    QString aanvulling; // see vul_status_aan
};
