// The settings file "instellingen-peakmeter.json": its written form and the
// rules for reading it back.
#pragma once

#include <QSize>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "metering/modus.h"

inline constexpr const char* INSTELLINGEN_BESTAND = "instellingen-peakmeter.json";

// Where the settings file is read and written: in the program folder while
// the program can write there, else in the user's configuration folder.
std::filesystem::path instellingen_pad();

// The platform's text line end.
#ifdef _WIN32
inline constexpr const char* REGELEINDE = "\r\n";
#else
inline constexpr const char* REGELEINDE = "\n";
#endif

// The four remembered choices, in the order they are written. Read back from
// a file, a choice is there only when the file holds a text under its key that
// reads as one: any text for the input (the name its list shows) and the
// scale, a mode's exact name (MODI) for the ballistics, and for the window
// width "x" height, with anything from the first "+" on ignored, each a
// decimal number (one too large for the window system is held at its limit).
struct Instellingen {
    std::optional<std::string> ingang;
    std::optional<std::string> schaal;
    std::optional<Modus> ballistiek;
    std::optional<QSize> venster;

    // The loudness target chosen in the panel, by name, and the span of its
    // history in minutes; each written once chosen.
    std::optional<nlohmann::ordered_json> doel = std::nullopt;
    std::optional<nlohmann::ordered_json> historie_min = std::nullopt;
    // Set by the user in the file alone, and kept as the file holds them,
    // so that a value the program refuses is still there to be put right:
    // the user's own target (LUFS and the true-peak ceiling in dBTP) and the
    // silence alarm's threshold in dBFS.
    std::optional<nlohmann::ordered_json> eigen_doel_lufs = std::nullopt;
    std::optional<nlohmann::ordered_json> eigen_plafond_dbtp = std::nullopt;
    std::optional<nlohmann::ordered_json> stilte_drempel = std::nullopt;

    bool operator==(const Instellingen&) const = default;
};

// The file's exact text: six lines, ASCII only, every other character escaped.
// Bytes that are not valid UTF-8 become U+FFFD instead of failing the write. A
// choice that is not there is written as the empty text; the ballistics as
// the mode's name, the window as width "x" height. The further keys follow,
// each only when it is there, as compact JSON.
std::string instellingen_tekst(const Instellingen& w, const char* regeleinde = REGELEINDE);

// The choices saved in `pad`; none when the file is missing, unreadable or not
// a JSON object. Other keys are ignored.
Instellingen lees_instellingen(const std::filesystem::path& pad);

// The settings file as the program finds it at start.
struct Bewaarde_instellingen {
    Instellingen w;
    // When the file is there but cannot be read as settings (bad JSON, not
    // an object, too large or too deep, unreadable): why and on which line,
    // and that it was kept as PATH.kapot. Its choices are then the defaults,
    // and the file itself stays as it is.
    std::optional<std::string> kapot;
};

// The file's name with ".kapot" added: where a file that cannot be read is kept.
std::filesystem::path kapot_pad(const std::filesystem::path& pad);

// Reads `pad` as lees_instellingen does; a file that cannot be read is
// copied as it is to kapot_pad(pad), and said so.
Bewaarde_instellingen open_instellingen(const std::filesystem::path& pad);

// Whether a choice the user makes differs: the scale, the ballistics, the
// loudness target and the history's span (the window's size and the input
// follow the screen and the devices, not only the user).
bool andere_keuzes(const Instellingen& a, const Instellingen& b);

// The outcome of a save: whether the new content is in place, and if not,
// why in words for the user ("alleen-lezen schijf", "geen toegang", ...).
struct Bewaaruitkomst {
    bool gelukt = false;
    std::string reden;
    explicit operator bool() const { return gelukt; }
};

// Writes the choices to `pad`, making its folder first when needed. The file's
// content is replaced as a whole: a failure at any moment leaves the old file
// as it was.
Bewaaruitkomst schrijf_instellingen(const std::filesystem::path& pad, const Instellingen& w);
