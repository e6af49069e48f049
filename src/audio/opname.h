// Opname: the capture side. It owns the input list, the capture stream, the
// open that runs on the audio thread (audiodraad.h), the input callback and
// the watchdog. What the open and the callback write lives in a state object
// held by a shared pointer, so it outlives this object for an open or a
// callback still running when the window closes. Status texts go out through
// a signal.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <portaudio.h>

#include "audio/keuze.h"
#include "audio/platform.h"
#include "metering/blokanalyse.h"
#include "metering/luidheid.h"

class Terugluisteren;

// What the callback and the open share with the GUI thread; every value
// that crosses threads is one atomic.
struct Opnamestaat {
    Meetwaarden meting;       // the needles, `over` and `korr`
    Modus modus = Modus::ppm; // fixed before any other thread starts
    bool loopback = false;    // likewise
    // With --loopback: what each device measures. Made on the audio thread
    // whenever the list is read, and used only there; it owns the JACK follower.
    std::shared_ptr<const Terugluisteren> terugluisteren;
    std::atomic<PaStream*> stream{nullptr};
    std::atomic<int> kolommen{2}; // columns of the open capture stream
    // The layout of those columns as the host names it (empty: none named).
    // Written by the open on the audio thread, read on the GUI thread after
    // the open's outcome has been handed back.
    Kanaalindeling indeling;
    std::atomic<double> sr_in{48000.0};
    std::atomic<double> laatste_audio{0.0}; // monotonic time of the last block or start
    std::atomic<bool> demo{false};
    // The last open failed in a way that only the list read anew can mend
    // (vraagt_nieuwe_lijst); written by the open, taken by herprobeer.
    std::atomic<bool> lijst_verouderd{false};
    std::atomic<bool> toon_actief{false}; // the tone is on the meter: the callback leaves the values alone
    // With --loudness: the measurement, made on the GUI thread before the
    // first open, and the one the callback feeds, which is published only
    // while it may (see Opname::klaar).
    std::shared_ptr<Luidheid> luidheid;
    std::atomic<Luidheid*> luid_voeden{nullptr};
};

class Opname : public QObject {
    Q_OBJECT

public:
    // Until zet_audio() the audio layer counts as not started, and no demo runs.
    // With audio, a watch on the platform's devices runs from then on.
    Opname(Modus modus, bool loopback, QObject* ouder = nullptr);
    // Stops and closes the stream, never waiting long on a dead server.
    ~Opname() override;

    // Reads the audio layer's inputs, in device order. Without audio, or
    // without inputs, the list stays empty and the demo runs; the status says so.
    void zoek_ingangen();
    const std::vector<Ingang>& ingangen() const { return lijst; }
    bool heeft_audio() const { return audio; }
    // Whether the audio layer started. Without it the demo runs.
    void zet_audio(bool heeft_audio);

    // Opens the input at position `positie` of the list on the audio thread,
    // closing the old stream first. Nothing happens while an open is under
    // way; open_klaar() tells when it has ended.
    void open(std::size_t positie);
    bool bezig() const { return open_bezig; }
    // Position in the list of the entry opened last, or being opened.
    std::size_t geopend() const { return positie_open; }

    // After a failed open (no stream), for the engine's retries: opens the
    // entry of the last open again; first reads the list anew when the
    // devices changed meanwhile or the failure said PortAudio's devices are
    // out of date (a WASAPI device invalidated or of a changed format, an
    // audio service restarted after a resume). Nothing while an open runs.
    void herprobeer();

    // The watchdog, once per display cycle: a stream that delivered no block
    // for 1.5 s is opened again, at most once every 2.5 s.
    void bewaak();

    // The list's life. After a change of the platform's devices the list is
    // read again (every stream closed, PortAudio started anew) as
    // wanneer_verversen says: at once, or when the user opens the list or the
    // measurement falls silent. Then the entry of kies_na_wijziging opens.
    // The user's choice (an entry text, "" for none) and the saved text
    // decide it with the entry measured until then.
    void zet_wens(const std::string& tekst) { wens = tekst; }
    const std::string& gewenst() const { return wens; }
    void zet_bewaard(const std::string& tekst) { bewaard = tekst; }
    // The device index of --device, before the list is first read. With
    // --loopback its entry is measured itself even where it cannot loop back;
    // every other input that cannot gives way to the default output's
    // loopback device (terugluisteren.h).
    void zet_gevraagd(std::optional<int> apparaat) { gevraagd = apparaat; }
    // A change of the devices, on the GUI thread.
    void apparaten_gewijzigd(Apparaatwijziging wijziging);
    // The user opens the list: a list that may be out of date is read now.
    void lijst_geopend();

    // Whether the capture is lost: audio runs and no demo, but no stream is
    // open (a failed open, or one under way) or the open stream has delivered
    // no block for as long as the watchdog waits.
    bool verloren() const;

    // The tone on the meter. While it is on, the callback leaves the needles,
    // the over lamp and the correlation alone, and the watchdog rests.
    void zet_toon_actief(bool aan);
    bool toon_actief() const { return staat->toon_actief.load(); }

    // Measures the loudness of every stream opened from now on; before the
    // first open. luidheid() is null without it, and its verwerk, lees and
    // wis belong to the GUI thread.
    void meet_luidheid();
    Luidheid* luidheid() const { return staat->luidheid.get(); }

    bool demo() const { return staat->demo.load(); }
    // What the capture measures; only its callback writes it.
    const Meetwaarden& meting() const { return staat->meting; }
    // Puts the over lamp out (Reset).
    void wis_over() { staat->meting.over.store(false); }
    // Monotonic time of the last captured block.
    double laatste_blok() const { return staat->laatste_audio.load(); }
    PaStream* stream() const { return staat->stream.load(); }

    // Stops and closes the stream (the window's close).
    void sluit();

signals:
    void status(const QString& tekst);
    // An open has ended, whatever its outcome; its status text went out first.
    void open_klaar();
    // The list is about to be read again: every other stream must close now.
    void verversen_begint();
    // The list has been read again: ingangen() holds it, and the entry at
    // `positie` (none when the list is empty) is being opened.
    void ingangen_vernieuwd(std::size_t positie);

private:
    static void lees_ingangen(Opnamestaat& staat, std::vector<Ingang>& lijst);
    static void open_op_draad(const std::shared_ptr<Opnamestaat>& staat, int index, bool uitdrukkelijk,
                              QPointer<Opname> eigenaar);
    static void laat_oud_los(const std::shared_ptr<Opnamestaat>& staat);
    static void ververs_op_draad(const std::shared_ptr<Opnamestaat>& staat, QPointer<Opname> eigenaar);
    void klaar(const QString& uitkomst);
    void ververs(const QString& tekst);
    void vernieuwd(bool heeft_audio, std::vector<Ingang> nieuw);
    bool meet_nu() const;

    std::shared_ptr<Opnamestaat> staat = std::make_shared<Opnamestaat>();
    bool audio = false;
    std::vector<Ingang> lijst;
    bool open_bezig = false;
    std::size_t positie_open = 0;
    double hervat_klok = 0.0; // monotonic time of the watchdog's last restart
    std::unique_ptr<Apparatenwacht> wacht;
    std::string wens;             // the user's choice
    std::string bewaard;          // the saved text, for the start rules
    std::optional<int> gevraagd;  // --device
    std::string gevraagde_tekst;  // its entry in the first list read
    bool verouderd = false;       // the devices changed since the list was read
    bool ververs_na_open = false; // read the list once the open under way ends
};
