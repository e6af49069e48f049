#include <gtest/gtest.h>

#include "audio/keuze.h"

namespace {

Ingang ingang(int index, const std::string& sleutel, const std::string& naam, const std::string& host_api)
{
    return {index, sleutel, naam, host_api, 2};
}

const std::vector<Ingang> LIJST{
    ingang(0, "alsa:jack", "jack", "ALSA"),
    ingang(2, "jack:system", "system", "JACK Audio Connection Kit"),
    ingang(5, "alsa:USB Audio: Mic (hw:1,0)", "USB Audio: Mic (hw:1,0)", "ALSA"),
    ingang(7, "jack:system#2", "system", "JACK Audio Connection Kit"),
};

TEST(Keuze, EntryTextAndKey)
{
    EXPECT_EQ(ingang_tekst(LIJST[1]), "2: system  [JACK Audio Connection Kit]");
    EXPECT_EQ(ingang_tekst(12, "", ""), "12:   []");
    EXPECT_EQ(ingang_omschrijving(LIJST[2]), "USB Audio: Mic (hw:1,0)  [ALSA]");
    EXPECT_EQ(ingang_sleutel("pulse", "fm.monitor"), "pulse:fm.monitor");

    // Two devices of one name on one host API (two identical USB microphones):
    // the later ones are numbered in list order, the first keeps the plain key.
    std::vector<Ingang> dubbel{ingang(1, "mme:Mic", "Mic", "MME"), ingang(3, "wasapi:Mic", "Mic", "WASAPI"),
                               ingang(4, "mme:Mic", "Mic", "MME"), ingang(6, "mme:Mic", "Mic", "MME"),
                               ingang(8, "mme:Mic#2", "Mic#2", "MME")};
    maak_sleutels_uniek(dubbel);
    std::vector<std::string> sleutels;
    for (const auto& i : dubbel)
        sleutels.push_back(i.sleutel);
    EXPECT_EQ(sleutels, (std::vector<std::string>{"mme:Mic", "wasapi:Mic", "mme:Mic#2", "mme:Mic#3", "mme:Mic#2#2"}));
}

TEST(Keuze, TextWithoutIndex)
{
    EXPECT_EQ(zonder_index("4: system  [JACK]"), "system  [JACK]");
    EXPECT_EQ(zonder_index("  geen dubbele punt  "), "geen dubbele punt");
    EXPECT_EQ(zonder_index("9: USB Audio: Mic"), "USB Audio: Mic"); // split at the first ":" only
    EXPECT_EQ(zonder_index("3:   \t"), "");
    EXPECT_EQ(zonder_index(""), "");
}

TEST(Keuze, ChoiceRules)
{
    struct Geval {
        const char* wat;
        std::optional<std::string> voorkeur;
        std::string bewaard;
        std::size_t verwacht;
    };
    const Geval gevallen[] = {
        {"--device names an entry by number", "5", "alsa:jack", 2},
        {"--device names an entry by key", "jack:system#2", "alsa:jack", 3},
        {"--device of no device: first, saved text not consulted", "1", "alsa:USB Audio: Mic (hw:1,0)", 0},
        {"--device of a key not there", "pulse:fm.monitor", "jack:system", 0},
        {"--device as a number with a sign is no number", "+5", "", 0},
        {"saved key", std::nullopt, "jack:system#2", 3},
        {"saved key of a device that moved in the list", std::nullopt, "alsa:USB Audio: Mic (hw:1,0)", 2},
        {"saved entry text of earlier versions, exact", std::nullopt, "2: system  [JACK Audio Connection Kit]", 1},
        {"saved entry text with a changed index: first with that name", std::nullopt,
         "4: system  [JACK Audio Connection Kit]", 1},
        {"saved entry text, name holding a colon", std::nullopt, "1: USB Audio: Mic (hw:1,0)  [ALSA]", 2},
        {"saved number is no choice", std::nullopt, "5", 0},
        {"saved text empty", std::nullopt, "", 0},
        {"saved text of the no-audio state", std::nullopt, "geen audio, proefbeeld", 0},
        {"saved key naming no present device", std::nullopt, "alsa:Focusrite", 0},
        {"saved text only an index", std::nullopt, "7:", 0},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(kies_ingang(LIJST, g.voorkeur, g.bewaard), g.verwacht) << g.wat;
    }
}

TEST(Keuze, ChoiceAfterTheDevicesChanged)
{
    // The list as read again: a device came (the USB interface at index 3), so
    // the indexes after it moved; the keys stayed.
    const std::vector<Ingang> nieuw{
        ingang(0, "alsa:jack", "jack", "ALSA"),
        ingang(3, "alsa:USB Audio: Mic (hw:1,0)", "USB Audio: Mic (hw:1,0)", "ALSA"),
        ingang(4, "jack:system", "system", "JACK Audio Connection Kit"),
        ingang(6, "pulse:fm.monitor", "Monitor of FM", "PulseAudio"),
    };
    struct Geval {
        const char* wat;
        std::string wens, gemeten, bewaard;
        std::size_t verwacht;
    };
    const Geval gevallen[] = {
        {"the choice came back: to it", "alsa:USB Audio: Mic (hw:1,0)", "alsa:jack", "", 1},
        {"the choice of an earlier version's text came back", "5: USB Audio: Mic (hw:1,0)  [ALSA]", "alsa:jack", "", 1},
        {"the measured device moved its index: stays on it", "", "jack:system", "alsa:jack", 2},
        {"the choice is gone, the measured one is there", "alsa:Scarlett", "pulse:fm.monitor", "", 3},
        {"both gone: the saved key", "alsa:Scarlett", "alsa:Scarlett", "jack:system", 2},
        {"both gone, nothing saved: the first", "alsa:Scarlett", "alsa:Scarlett", "", 0},
        {"no choice, nothing measured", "", "", "", 0},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(kies_na_wijziging(nieuw, g.wens, g.gemeten, g.bewaard), g.verwacht) << g.wat;
    }
    EXPECT_TRUE(staat_erin(nieuw, "jack:system"));
    EXPECT_TRUE(staat_erin(nieuw, "1: system  [JACK Audio Connection Kit]"));
    EXPECT_FALSE(staat_erin(nieuw, "4: system  [ALSA]"));
    EXPECT_FALSE(staat_erin(nieuw, "4"));
    EXPECT_FALSE(staat_erin(nieuw, ""));
}

TEST(Keuze, ChoiceAtStart)
{
    struct Geval {
        const char* wat;
        std::optional<std::string> voorkeur;
        std::string bewaard, verwacht;
    };
    const Geval gevallen[] = {
        {"--device number of an entry: its key", "5", "alsa:jack", "alsa:USB Audio: Mic (hw:1,0)"},
        {"--device key of an entry", "jack:system", "alsa:jack", "jack:system"},
        {"--device number without an entry: no choice", "1", "alsa:jack", ""},
        {"--device key without an entry: kept for when it comes", "pulse:fm.monitor", "alsa:jack", "pulse:fm.monitor"},
        {"--device text that is no key: no choice", "Focusrite", "alsa:jack", ""},
        {"saved entry text of a present device, index moved", std::nullopt, "4: system  [JACK Audio Connection Kit]",
         "jack:system"},
        {"saved key of an absent device: kept for when it comes", std::nullopt, "alsa:Focusrite", "alsa:Focusrite"},
        {"saved entry text of an absent device: kept", std::nullopt, "3: Focusrite  [ALSA]", "3: Focusrite  [ALSA]"},
        {"the no-audio entry is no device", std::nullopt, "geen audio, proefbeeld", ""},
        {"the no-input entry is no device", std::nullopt, "geen ingang gevonden", ""},
        {"nothing saved", std::nullopt, "", ""},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(wens_bij_start(LIJST, g.voorkeur, g.bewaard), g.verwacht) << g.wat;
    }
}

TEST(Keuze, WhenTheListIsReadAgain)
{
    struct Geval {
        const char* wat;
        bool meet, op_wens, standaarduitgang, loopback;
        Verversen verwacht;
    };
    const Geval gevallen[] = {
        {"a device came while the choice is measured: no gap", true, true, false, false, Verversen::bij_openen},
        {"likewise with --loopback", true, true, false, true, Verversen::bij_openen},
        {"the measured device fell silent", false, true, false, false, Verversen::nu},
        {"a stand-in is measured: the choice may be back", true, false, false, false, Verversen::nu},
        {"nothing measures (failed open, no input)", false, false, false, false, Verversen::nu},
        {"new default output under --loopback", true, true, true, true, Verversen::nu},
        {"new default output without --loopback", true, true, true, false, Verversen::niet},
        {"new default output, nothing measures", false, false, true, false, Verversen::niet},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(wanneer_verversen(g.meet, g.op_wens, g.standaarduitgang, g.loopback), g.verwacht) << g.wat;
    }
}

TEST(Keuze, StreamChannelsAndRate)
{
    EXPECT_EQ(kanalen_voor(0), 1);
    EXPECT_EQ(kanalen_voor(1), 1);
    EXPECT_EQ(kanalen_voor(2), 2);
    EXPECT_EQ(kanalen_voor(8), 2);
    // WASAPI's shared mode: a 5.1 or 7.1 device opens with all its channels.
    EXPECT_EQ(kanalen_voor(0, true), 1);
    EXPECT_EQ(kanalen_voor(1, true), 1);
    EXPECT_EQ(kanalen_voor(2, true), 2);
    EXPECT_EQ(kanalen_voor(6, true), 6);
    EXPECT_EQ(kanalen_voor(8, true), 8);
    EXPECT_EQ(rate_voor(48000.0), 48000);
    EXPECT_EQ(rate_voor(44100.9), 44100);
    EXPECT_EQ(rate_voor(22050.5), 22050);
}

TEST(Keuze, OpenwijzeVolgtDeServerAchterHetApparaat)
{
    const Geluidsserver pipewire{48000, true}, pulseaudio{44100, false};
    struct Geval {
        double rate, latentie;
        Deur deur;
        std::optional<Geluidsserver> server;
        int verwacht_rate;
        double verwacht_latentie;
    } gevallen[] = {
        // Hardware and JACK: the device's rate, at least one display cycle.
        {44100.9, 0.0087, Deur::geen, std::nullopt, 44100, 0.020},
        {96000, 0.050, Deur::geen, std::nullopt, 96000, 0.050},
        // ALSA's pipewire and pulse devices, listed at 44100: the server's
        // rate; on PipeWire a buffer of three of its 1024-frame quanta.
        {44100, 0.0087, Deur::alsa_pulse, pipewire, 48000, 3072.0 / 48000},
        {44100, 0.0087, Deur::alsa_pulse, Geluidsserver{96000, true}, 96000, 3072.0 / 96000},
        {44100, 0.0087, Deur::alsa_pulse, pulseaudio, 44100, 0.020},
        // No server answered: as the device says.
        {44100, 0.0087, Deur::alsa_pulse, std::nullopt, 44100, 0.020},
        // ALSA's jack device: periods of 1024 frames, whatever the server's.
        {48000, 0.0053, Deur::alsa_jack, std::nullopt, 48000, 3072.0 / 48000},
        // The PulseAudio host API lists the server's rate itself; on PipeWire
        // a fragment of one quantum.
        {48000, 0.010, Deur::pulseaudio, pipewire, 48000, 1024.0 / 48000},
        {44100, 0.010, Deur::pulseaudio, Geluidsserver{48000, true}, 44100, 1024.0 / 44100},
        {48000, 0.010, Deur::pulseaudio, pulseaudio, 48000, 0.020},
    };
    for (const auto& g : gevallen) {
        const Openwijze w = openwijze_voor(g.rate, g.latentie, g.deur, g.server);
        EXPECT_EQ(w.rate, g.verwacht_rate) << g.rate << " " << static_cast<int>(g.deur);
        EXPECT_DOUBLE_EQ(w.latentie, g.verwacht_latentie) << g.rate << " " << static_cast<int>(g.deur);
    }
}

} // namespace
