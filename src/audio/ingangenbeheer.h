// Ingangenbeheer: the one owner of the input list in the process. It reads
// the list on the audio thread, watches the platform's devices (a burst of
// changes counts once, after a short quiet time), and reads the list anew
// when a change calls for it or a capture asks. PortAudio lists its devices
// only when it starts, so a new list means every stream of the process
// closes first: each capture that follows the list (a Lijstvolger) hears
// when the list is about to be read and when it has been, and decides for
// itself which entry to open then.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "audio/keuze.h"
#include "audio/platform.h"

struct Opnamestaat;

class Lijstvolger {
public:
    virtual ~Lijstvolger() = default;
    // An open is under way: a new list waits for its outcome.
    virtual bool bezig() const = 0;
    // What a change of the devices asks of this capture (keuze.h).
    virtual Verversen bij_wijziging(bool standaarduitgang) const = 0;
    // The capture's shared state, whose stream closes before PortAudio starts anew.
    virtual std::shared_ptr<Opnamestaat> opnamestaat() const = 0;
    // The list is about to be read anew (tekst says why): stop feeding what
    // the stream feeds, and open nothing until lijst_gelezen.
    virtual void lijst_verdwijnt(const QString& tekst) = 0;
    // The list has been read: heeft_audio, whether PortAudio started again.
    virtual void lijst_gelezen(bool heeft_audio, const std::vector<Ingang>& lijst) = 0;
};

class Ingangenbeheer : public QObject {
    Q_OBJECT

public:
    explicit Ingangenbeheer(QObject* ouder = nullptr);
    ~Ingangenbeheer() override;

    // Whether the audio layer started; with it, the device watch runs from
    // then on.
    void zet_audio(bool heeft_audio);
    bool heeft_audio() const { return audio; }

    void meld_aan(Lijstvolger* volger);
    void meld_af(Lijstvolger* volger);

    // The list as it stands, read first when it never was. None when the
    // audio layer did not answer in time.
    std::optional<std::vector<Ingang>> lijst_bij_start();

    // Reads the list anew (tekst: why, for the captures' status), once no
    // open is under way. A read asked for while one waits joins it; one
    // asked for while a read runs follows it.
    void ververs(const QString& tekst);
    // A capture's open has ended: a read that waited for it may start.
    void open_geeindigd();

    // The devices changed since the list was read.
    bool verouderd() const { return is_verouderd; }
    // The user opens the list: a list that may be out of date is read now.
    void lijst_geopend();

private:
    void apparaten_gewijzigd(Apparaatwijziging wijziging);
    void weeg_wijziging();
    void lees_opnieuw();
    void gelezen(bool heeft_audio, std::vector<Ingang> nieuw);
    bool iemand_bezig() const;

    bool audio = false;
    std::optional<std::vector<Ingang>> lijst; // none until it was read
    std::vector<Lijstvolger*> volgers;
    std::unique_ptr<Apparatenwacht> wacht;
    QTimer rust; // the quiet time that ends a burst of device changes
    std::optional<Apparaatwijziging> gemeld;
    bool is_verouderd = false;
    std::optional<QString> gevraagd; // a read waiting for an open to end, and why
    bool leest = false;              // a read runs on the audio thread
};
