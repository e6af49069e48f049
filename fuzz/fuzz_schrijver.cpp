// The settings writer: any input and scale texts, valid UTF-8 or not, and any
// mode and size, or none, give a six-line ASCII file that reads back as those
// texts, with each invalid UTF-8 sequence turned into U+FFFD, and the mode's
// name and the size as width "x" height.
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "scales/schaal.h"
#include "settings/instellingen.h"
#include "steun.h"

namespace {

// The text with every maximal invalid subpart replaced by one U+FFFD, the
// practice the Unicode standard recommends (chapter 3.9, table 3-8); written
// from the table of well-formed sequences, independent of the JSON library.
std::string met_vervanging(const std::string& s)
{
    std::string uit;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            uit += s[i++];
            continue;
        }
        std::size_t lengte = 0;
        unsigned char laag = 0x80, hoog = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            lengte = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            lengte = 3;
            if (c == 0xE0) laag = 0xA0;
            if (c == 0xED) hoog = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            lengte = 4;
            if (c == 0xF0) laag = 0x90;
            if (c == 0xF4) hoog = 0x8F;
        }
        std::size_t j = 1;
        while (j < lengte && i + j < s.size()) {
            const auto v = static_cast<unsigned char>(s[i + j]);
            if (v < (j == 1 ? laag : 0x80) || v > (j == 1 ? hoog : 0xBF)) break;
            ++j;
        }
        if (lengte != 0 && j == lengte) {
            uit.append(s, i, lengte);
        } else {
            uit += "\xEF\xBF\xBD";
        }
        i += j;
    }
    return uit;
}

std::size_t tel(const std::string& tekst, const std::string& deel)
{
    std::size_t n = 0;
    for (auto p = tekst.find(deel); p != std::string::npos; p = tekst.find(deel, p + deel.size()))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    start_eigen_omgeving(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte)
{
    FuzzedDataProvider invoer(data, grootte);
    const std::string regeleinde = invoer.ConsumeBool() ? "\r\n" : "\n";
    Instellingen w;
    w.ingang = invoer.ConsumeRandomLengthString(grootte);
    w.schaal = invoer.ConsumeRandomLengthString(grootte);
    std::string ballistiek, venster; // what the file must hold for them
    if (invoer.ConsumeBool()) {
        w.ballistiek = MODI[invoer.ConsumeIntegralInRange<std::size_t>(0, MODI.size() - 1)].modus;
        ballistiek = modus_naam(*w.ballistiek);
    }
    if (invoer.ConsumeBool()) {
        w.venster = QSize(invoer.ConsumeIntegral<int>(), invoer.ConsumeIntegral<int>());
        venster = std::to_string(w.venster->width()) + "x" + std::to_string(w.venster->height());
    }

    const std::string tekst = instellingen_tekst(w, regeleinde.c_str());
    for (char c : tekst)
        eis(static_cast<unsigned char>(c) < 0x80, "teken buiten ASCII geschreven");
    eis(tekst.starts_with("{" + regeleinde) && tekst.ends_with(regeleinde + "}"), "eerste of laatste regel fout");
    eis(tel(tekst, regeleinde) == 5 && tel(tekst, "\n") == 5, "geen zes regels");

    const Json terug = Json::parse(tekst);
    const char* sleutels[] = {"ingang", "schaal", "ballistiek", "venster"};
    const std::string* waarden[] = {&*w.ingang, &*w.schaal, &ballistiek, &venster};
    eis(terug.is_object() && terug.size() == 4, "teruggelezen is geen object met vier sleutels");
    auto it = terug.begin();
    for (int i = 0; i < 4; ++i, ++it) {
        eis(it.key() == sleutels[i], "sleutel op de verkeerde plaats");
        eis(it.value() == met_vervanging(*waarden[i]), "waarde niet terug zoals geschreven");
    }
    return 0;
}
