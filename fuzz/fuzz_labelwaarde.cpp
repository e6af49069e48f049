// The metrics page's label values: any input name, valid UTF-8 or not, gives
// one line of valid UTF-8 in which every backslash, double quote and line
// feed is escaped, and which reads back, as Prometheus reads it, as the name
// itself when the name was valid UTF-8.
#include <QString>
#include <optional>
#include <string>

#include "app/metriekpagina.h"
#include "steun.h"

namespace {

// The value as Prometheus's parser reads it: \\, \" and \n, and no other
// escape; none for a value it would refuse.
std::optional<std::string> gelezen(const std::string& waarde)
{
    std::string uit;
    for (std::size_t i = 0; i < waarde.size(); ++i) {
        const char c = waarde[i];
        if (c == '"' || c == '\n') return std::nullopt;
        if (c != '\\') {
            uit += c;
            continue;
        }
        if (++i == waarde.size()) return std::nullopt;
        if (waarde[i] == '\\' || waarde[i] == '"') {
            uit += waarde[i];
        } else if (waarde[i] == 'n') {
            uit += '\n';
        } else {
            return std::nullopt;
        }
    }
    return uit;
}

// Valid UTF-8, by the toolkit's decoder: one that is not comes back with
// U+FFFD in place of its broken bytes.
bool geldig_utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUtf8().toStdString() == s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    start_eigen_omgeving(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    const std::string naam(reinterpret_cast<const char*>(data), grootte);
    const std::string waarde = labelwaarde(naam);
    eis(geldig_utf8(waarde), "geen geldige UTF-8");
    const auto terug = gelezen(waarde);
    eis(terug.has_value(), "Prometheus leest de waarde niet");
    if (geldig_utf8(naam)) eis(*terug == naam, "leest niet terug als de naam");
    eis(geldig_utf8(*terug), "teruggelezen geen geldige UTF-8");

    Metriekwaarden w;
    w.ingang = naam;
    const std::string pagina = metriekpagina(w, "0.1.0");
    eis(pagina.find("korvel_input_info{input=\"" + waarde + "\"} 1\n") != std::string::npos, "regel ontbreekt");
    return 0;
}
