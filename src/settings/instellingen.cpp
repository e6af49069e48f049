#include "settings/instellingen.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <system_error>
#include <variant>
#include <vector>

#include "bestand/json_bestand.h"
#include "bestand/padtekst.h"
#include "bestand/systeemfout.h"
#include "settings/mappen.h"

namespace {

// The largest width or height the toolkit gives a window (GROOTSTE_MAAT).
constexpr long long GROOTSTE_MAAT = (1 << 24) - 1;

using Json = nlohmann::ordered_json;

// Each field's text in the file, both ways: formatted always, read only
// from a text that names a value of its kind.
struct Veld {
    const char* sleutel;
    std::string (*tekst)(const Instellingen& w);
    void (*lees)(Instellingen& w, const std::string& tekst);
};

// A decimal number of at least one digit; a number too large for the window
// system is held at its limit, which the screen then cuts down.
std::optional<int> als_maat(const std::string& s)
{
    if (s.empty()) return std::nullopt;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = std::min<long long>(n * 10 + (c - '0'), GROOTSTE_MAAT);
    }
    return static_cast<int>(n);
}

// The window size: width "x" height, with anything from the first "+" on
// ignored; nothing unless exactly two decimal numbers are joined by "x".
std::optional<QSize> maat_uit_tekst(const std::string& tekst)
{
    const std::string maat = tekst.substr(0, tekst.find('+'));
    const auto x = maat.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto breedte = als_maat(maat.substr(0, x));
    const auto hoogte = als_maat(maat.substr(x + 1));
    if (!breedte || !hoogte) return std::nullopt;
    return QSize(*breedte, *hoogte);
}

// The four keys in the order they are written, each with its field.
constexpr Veld VELDEN[] = {
    {"ingang", [](const Instellingen& w) { return w.ingang.value_or(""); },
     [](Instellingen& w, const std::string& t) { w.ingang = t; }},
    {"schaal", [](const Instellingen& w) { return w.schaal.value_or(""); },
     [](Instellingen& w, const std::string& t) { w.schaal = t; }},
    {"ballistiek",
     [](const Instellingen& w) { return w.ballistiek ? std::string(modus_naam(*w.ballistiek)) : std::string(); },
     [](Instellingen& w, const std::string& t) { w.ballistiek = modus_uit_naam(t); }},
    {"venster",
     [](const Instellingen& w) {
         return w.venster ? std::to_string(w.venster->width()) + "x" + std::to_string(w.venster->height())
                          : std::string();
     },
     [](Instellingen& w, const std::string& t) { w.venster = maat_uit_tekst(t); }},
};

// The keys the user sets in the file alone, after the four; each is written
// only when it is there.
struct Extra {
    const char* sleutel;
    std::optional<Json> Instellingen::*veld;
};
constexpr Extra EXTRA[] = {
    {"doel", &Instellingen::doel},
    {"historie_min", &Instellingen::historie_min},
    {"eigen_doel_lufs", &Instellingen::eigen_doel_lufs},
    {"eigen_plafond_dbtp", &Instellingen::eigen_plafond_dbtp},
    {"stilte_drempel", &Instellingen::stilte_drempel},
};

std::string als_json(const Json& j) { return j.dump(-1, ' ', true, Json::error_handler_t::replace); }
std::string als_json_tekst(const std::string& s) { return als_json(Json(s)); }

// A failed step of the save in words: the system's own reason where it left
// one, else the step.
Bewaaruitkomst mislukt(int fout, const char* stap) { return {false, fout != 0 ? systeemfout_tekst(fout) : stap}; }

// Replaces the file's content as a whole; see schrijf_instellingen.
Bewaaruitkomst schrijf_veilig(const std::filesystem::path& pad, const std::string& tekst)
{
    // QFile knows how the system encodes path names; QSaveFile takes only text.
    QSaveFile bestand(QFile(pad).fileName());
    // Unbuffered, so that a short write (a full disk) shows in write's result;
    // the buffered path lets it pass unnoticed and would commit a cut-off file.
    errno = 0;
    if (!bestand.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return mislukt(errno, "niet te openen");
    const auto lengte = static_cast<qint64>(tekst.size());
    // Without commit the temporary file is discarded and the old one stays.
    errno = 0;
    if (bestand.write(tekst.data(), lengte) != lengte) return mislukt(errno == 0 ? ENOSPC : errno, "");
    errno = 0;
    if (!bestand.commit()) return mislukt(errno, "niet op zijn plaats te zetten");
    return {true, {}};
}

} // namespace

std::filesystem::path instellingen_pad() { return instellingen_map() / INSTELLINGEN_BESTAND; }

std::string instellingen_tekst(const Instellingen& w, const char* regeleinde)
{
    std::vector<std::string> regels;
    for (const Veld& veld : VELDEN)
        regels.push_back("  " + als_json_tekst(veld.sleutel) + ": " + als_json_tekst(veld.tekst(w)));
    for (const Extra& extra : EXTRA) {
        if (const auto& waarde = w.*extra.veld)
            regels.push_back("  " + als_json_tekst(extra.sleutel) + ": " + als_json(*waarde));
    }
    std::string tekst = std::string("{") + regeleinde;
    for (std::size_t i = 0; i < regels.size(); ++i)
        tekst += regels[i] + (i + 1 < regels.size() ? "," : "") + regeleinde;
    return tekst + "}";
}

namespace {

// The choices in the file; the reason it cannot be read as settings instead.
std::variant<Instellingen, Jsonfout> lees(const std::filesystem::path& pad)
{
    Json j;
    try {
        j = lees_json(pad);
    } catch (const Jsonfout& fout) {
        return fout;
    }
    Instellingen w;
    if (!j.is_object()) return Jsonfout(pad, 1, "geen JSON-object");
    for (const Veld& veld : VELDEN) {
        const auto it = j.find(veld.sleutel);
        if (it != j.end() && it->is_string()) veld.lees(w, it->get<std::string>());
    }
    for (const Extra& extra : EXTRA) {
        if (const auto it = j.find(extra.sleutel); it != j.end()) w.*extra.veld = *it;
    }
    return w;
}

} // namespace

Instellingen lees_instellingen(const std::filesystem::path& pad)
{
    // A file that cannot be read means no settings; the defaults decide.
    auto gelezen = lees(pad);
    if (auto* w = std::get_if<Instellingen>(&gelezen)) return std::move(*w);
    return {};
}

std::filesystem::path kapot_pad(const std::filesystem::path& pad)
{
    std::filesystem::path kapot = pad;
    kapot += ".kapot";
    return kapot;
}

Bewaarde_instellingen open_instellingen(const std::filesystem::path& pad)
{
    std::error_code geen;
    if (!std::filesystem::exists(pad, geen)) return {};
    auto gelezen = lees(pad);
    if (auto* w = std::get_if<Instellingen>(&gelezen)) return {std::move(*w), std::nullopt};
    const auto& fout = std::get<Jsonfout>(gelezen);
    std::string tekst = "onbruikbaar (";
    if (fout.regel > 0) tekst += "regel " + std::to_string(fout.regel) + ": ";
    tekst += fout.reden + "), ";
    std::error_code kopieerfout;
    const auto kapot = kapot_pad(pad);
    if (std::filesystem::copy_file(pad, kapot, std::filesystem::copy_options::overwrite_existing, kopieerfout))
        tekst += "bewaard als " + pad_tekst(kapot.filename()) + "; ";
    else
        tekst += "niet te bewaren als " + pad_tekst(kapot.filename()) + ", het blijft zoals het is; ";
    return {{}, tekst + "de standaardwaarden gelden"};
}

bool andere_keuzes(const Instellingen& a, const Instellingen& b)
{
    return a.schaal != b.schaal || a.ballistiek != b.ballistiek || a.doel != b.doel || a.historie_min != b.historie_min;
}

Bewaaruitkomst schrijf_instellingen(const std::filesystem::path& pad, const Instellingen& w)
{
    // The user's configuration folder may not exist yet.
    std::error_code fout;
    std::filesystem::create_directories(pad.parent_path(), fout);
    if (fout) return {false, "map niet te maken (" + systeemfout_tekst(fout.default_error_condition().value()) + ")"};
    return schrijf_veilig(pad, instellingen_tekst(w));
}
