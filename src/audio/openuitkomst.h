// What an open of a capture stream came to, as a value: the capture chain
// says what happened, and one place (opname_tekst) says it in Dutch.
#pragma once

#include <QString>
#include <optional>
#include <string>

struct Openuitkomst {
    enum class Soort {
        actief,     // the stream runs
        mislukt,    // the audio layer refused: `oorzaak` says why
        server_weg, // the sound server behind the door does not answer; nothing was opened
        jack_weg,   // the JACK server went away; its host API waits for the list read anew
        stroom_weg, // a stream could not be had or was lost: `oorzaak` says why; it tries again by itself
    };
    Soort soort = Soort::mislukt;
    int kanalen = 0;                  // actief: the stream's channels
    int rate = 0;                     // actief: Hz
    std::string oorzaak;              // mislukt: the cause, in Dutch
    std::optional<bool> meet_uitgang; // --loopback: whether the stream measures the output
    double opnieuw_over_s = 0.0;      // stroom_weg: seconds until the next try
    // actief: the device index the stream opened; with --loopback it may be
    // another than the one asked for (gemeten_ingang in keuze.h). -1: unknown.
    int apparaat = -1;
    bool geopend() const { return soort == Soort::actief; }
};

// The status text of an outcome: "actief, 2 kanaal(en), 48000 Hz", "ingang
// mislukt: …", "ingang wacht: de geluidsserver draait niet", …
QString opname_tekst(const Openuitkomst& uitkomst);
