// The extra scales file: whatever its bytes, merging it never fails outward,
// and every record that activates gives bar positions from 0 to 1, labels, and
// ticks and label places on the canvas at any width.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scales/extra_schalen.h"
#include "scales/schalen.h"
#include "steun.h"
#include "ui/balken.h"

namespace {

// Everything this harness knows of the scales' interface, in one place.
using Actief = Schaal;

std::optional<Actief> activeer(const Schalen& schalen, const std::string& naam)
{
    auto uitkomst = schalen.activeer(naam);
    if (auto* s = std::get_if<Schaal>(&uitkomst)) return *s;
    return std::nullopt;
}
double plaats_op(const Actief& s, double db) { return s.plaats(db); }
std::string cijfer_op(const Actief& s, double db) { return s.cijfer(db); }
std::vector<Streep> strepen_op(const Actief& s, int b) { return strepen(s, b); }
std::vector<Opschrift> opschriften_op(const Actief& s, int b) { return opschriften(s, b); }
// Every dB value the record itself names, the ends first.
std::vector<double> eigen_waarden(const Actief& s)
{
    std::vector<double> w{s.db_min, s.db_max, s.rood_vanaf, s.toon_db};
    for (const auto& [db, p] : s.knik)
        w.push_back(db);
    w.insert(w.end(), s.labels.begin(), s.labels.end());
    for (const auto& [db, tekst] : s.namen)
        w.push_back(db);
    if (s.eenheid_bij) w.push_back(*s.eenheid_bij);
    return w;
}
// (End of the interface.)

// The record's own values and steps over the range between its ends,
// with a little beyond both.
std::vector<double> te_meten(const Actief& s)
{
    std::vector<double> w = eigen_waarden(s);
    const double a = std::min(w[0], w[1]), b = std::max(w[0], w[1]);
    constexpr int STAPPEN = 64;
    for (int i = 0; i <= STAPPEN; ++i) {
        const double t = static_cast<double>(i) / STAPPEN;
        // Weighted, so that ends near the largest doubles do not overflow.
        w.push_back(a * (1 - t) + b * t);
    }
    w.push_back(std::nextafter(a, -INFINITY));
    w.push_back(std::nextafter(b, INFINITY));
    w.push_back(a - 1.0);
    w.push_back(b + 1.0);
    return w;
}

void meet(const Actief& s)
{
    for (double db : te_meten(s)) {
        const double p = plaats_op(s, db);
        eis(std::isfinite(p) && p >= 0.0 && p <= 1.0, "plaats buiten 0..1");
        (void)cijfer_op(s, db);
    }
    for (int b : {BALK_MIN_BREEDTE, 120, 1200}) {
        for (const Streep& st : strepen_op(s, b))
            eis(std::isfinite(st.x) && st.x >= 0 && st.x <= b, "streep naast het doek");
        for (const Opschrift& o : opschriften_op(s, b))
            eis(std::isfinite(o.x) && o.x >= 0 && o.x <= b, "opschrift naast het doek");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    start_eigen_omgeving(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    schrijf_invoer("schalen.json", data, grootte);
    Schalen schalen;
    laad_extra_schalen(schalen, {programma_map()});
    for (const std::string& naam : schalen.namen()) {
        if (const auto s = activeer(schalen, naam)) meet(*s);
    }
    return 0;
}
