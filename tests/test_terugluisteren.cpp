// Rules of --loopback: on Linux the PipeWire setting merged into the user's
// own, which ALSA device reaches which server, and when it measures the
// output; on Windows which WASAPI device is opened for the chosen input, and which
// output plays beside it.
#include <gtest/gtest.h>

#include "audio/keuze.h"
#include "audio/terugluisteren.h"

namespace {

TEST(Terugluisteren, PipewirePropsKeepWhatTheUserSet)
{
    const struct {
        std::string bestaand, verwacht;
    } gevallen[] = {
        {"", "{ stream.capture.sink=true }"},
        {"  ", "{ stream.capture.sink=true }"},
        {"{ node.name=meter }", "{ node.name=meter  stream.capture.sink=true }"},
        {"{}", "{ stream.capture.sink=true }"},
        // The user's own word on capturing the output stands.
        {"{ stream.capture.sink=false }", "{ stream.capture.sink=false }"},
        // Not an object: left as it is rather than made worse.
        {"node.name=meter", "node.name=meter"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(pipewire_props_met_uitgang(g.bestaand), g.verwacht) << g.bestaand;
}

TEST(Terugluisteren, RouteOfAnAlsaDevice)
{
    const struct {
        std::string naam, soort;
        Route route;
    } gevallen[] = {
        {"pulse", "pulse", Route::pulse},   {"pipewire", "pipewire", Route::pipewire},
        {"jack", "jack", Route::jack},      {"default", "pipewire", Route::pipewire}, // a PipeWire desktop
        {"default", "pulse", Route::pulse},                                           // a PulseAudio desktop
        {"default", "asym", Route::geen},                                             // plain ALSA
        {"hw:0,0", "hw", Route::geen},      {"sysdefault", "", Route::geen},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(alsa_route(g.naam, g.soort), g.route) << g.naam << " " << g.soort;
}

TEST(Terugluisteren, WhenARouteMeasuresTheOutput)
{
    const struct {
        Route route;
        std::string source, props;
        bool volger, uitgang;
    } gevallen[] = {
        {Route::pulse, "alsa_output.pci.analog-stereo.monitor", "", false, true},
        {Route::pulse, "", "{ stream.capture.sink=true }", true, false},
        {Route::pulse, "alsa_input.usb-mic", "", false, false}, // the user's own choice of input
        {Route::pulse, ".monitor", "", false, false},
        {Route::pipewire, "", "{ stream.capture.sink=true }", false, true},
        {Route::pipewire, "", "{ node.name=x stream.capture.sink = true }", false, true},
        {Route::pipewire, "", "{ \"stream.capture.sink\": \"true\" }", false, true},
        {Route::pipewire, "", "{ stream.capture.sink=false }", false, false},
        {Route::pipewire, "", "{ stream.capture.sink=trueish }", false, false},
        {Route::pipewire, "x.monitor", "", false, false},
        {Route::jack, "", "", true, true},
        {Route::jack, "x.monitor", "{ stream.capture.sink=true }", false, false},
        {Route::geen, "x.monitor", "{ stream.capture.sink=true }", true, false},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(route_meet_uitgang(g.route, g.source, g.props, g.volger), g.uitgang)
            << static_cast<int>(g.route) << " " << g.source << " " << g.props;
}

// Device numbers as WASAPI lists them: capture endpoints, output endpoints,
// then one loopback device per output endpoint, which shares its endpoint ID.
using Soort = WasapiApparaat::Soort;
const std::string MICROFOON = "{0.0.1.00000000}.{a1}";
const std::string LUIDSPREKERS = "{0.0.0.00000000}.{b2}";
const std::string SCHERM = "{0.0.0.00000000}.{c3}";
const std::vector<WasapiApparaat> WASAPI{
    {7, MICROFOON, Soort::ingang},          {5, LUIDSPREKERS, Soort::uitgang}, {6, SCHERM, Soort::uitgang},
    {8, LUIDSPREKERS, Soort::terugluister}, {9, SCHERM, Soort::terugluister},
};

// The default output as the system has it now counts; the one PortAudio found
// at its start serves only while the new one is not among its devices yet.
// Every input that cannot loop back gives way to it (a WASAPI input, and MME,
// DirectSound or WDM-KS ones, which are not in the WASAPI list), and so does
// a loopback device of another endpoint that only the start rules chose;
// a device named with --device is measured itself.
TEST(Terugluisteren, InputThatCannotLoopBackGivesWayToTheDefaultOutputsLoopback)
{
    const std::string nieuw = "{0.0.0.00000000}.{d4}"; // plugged in after the start
    using enum Keuzegrond;
    const struct {
        int gekozen;
        Keuzegrond grond;
        std::string nu, bij_start;
        int verwacht;
    } gevallen[] = {
        {7, start, LUIDSPREKERS, LUIDSPREKERS, 8},         // a WASAPI input: what goes to the default output
        {7, gebruiker, LUIDSPREKERS, LUIDSPREKERS, 8},     // picked in the list alike
        {7, start, SCHERM, LUIDSPREKERS, 9},               // the default changed since the start
        {7, start, nieuw, LUIDSPREKERS, 8},                // the new default is not listed yet
        {7, start, "", SCHERM, 9},                         // the system did not answer
        {9, gebruiker, LUIDSPREKERS, LUIDSPREKERS, 9},     // a loopback device picked measures its own endpoint
        {9, start, SCHERM, LUIDSPREKERS, 9},               // the default's own loopback device
        {9, start, LUIDSPREKERS, LUIDSPREKERS, 8},         // no microphone: the first entry, another endpoint's
        {9, start, MICROFOON, MICROFOON, 9},               // ... kept when the default has no loopback device
        {0, start, LUIDSPREKERS, LUIDSPREKERS, 8},         // MME's Sound Mapper, the first entry of a fresh start
        {3, gebruiker, SCHERM, LUIDSPREKERS, 9},           // DirectSound or WDM-KS alike
        {0, opdrachtregel, LUIDSPREKERS, LUIDSPREKERS, 0}, // named with --device: measured itself
        {7, opdrachtregel, LUIDSPREKERS, LUIDSPREKERS, 7}, // a WASAPI input too
        {9, opdrachtregel, LUIDSPREKERS, LUIDSPREKERS, 9}, // a loopback device named with --device
        {5, start, LUIDSPREKERS, LUIDSPREKERS, 5},         // an output device is no capture device
        {7, start, "", "", 7},                             // no default output
        {0, start, MICROFOON, MICROFOON, 0},               // the default has no loopback device
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(wasapi_terugluister_keuze(WASAPI, g.gekozen, g.grond, g.nu, g.bij_start), g.verwacht)
            << g.gekozen << " " << static_cast<int>(g.grond) << " " << g.nu << " " << g.bij_start;
}

// What a redirected stream is called: the list, the log, the report, the
// metrics and the settings name the loopback device measured, never the
// input chosen ("Microsoft Sound Mapper - Input" while the output is measured).
TEST(Terugluisteren, TheDeviceMeasuredNamesTheInput)
{
    const std::vector<Ingang> lijst{
        {0, "mme:Microsoft Sound Mapper - Input", "Microsoft Sound Mapper - Input", "MME", 2},
        {7, "wasapi:Microfoon", "Microfoon", "Windows WASAPI", 2},
        {8, "wasapi:Luidsprekers [Loopback]", "Luidsprekers [Loopback]", "Windows WASAPI", 2},
    };
    const struct {
        std::size_t gekozen;
        int geopend;
        std::size_t verwacht;
    } gevallen[] = {
        {0, 8, 2}, // the Sound Mapper gave way to the default output's loopback device
        {1, 8, 2}, // a WASAPI input alike
        {2, 8, 2}, // a loopback device measured itself
        {1, 7, 1}, // without --loopback
        {0, 4, 0}, // a device the list does not hold: the entry chosen
        {0, -1, 0},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(gemeten_ingang(lijst, g.gekozen, g.geopend), g.verwacht) << g.gekozen << " " << g.geopend;

    // Saved: what was measured, unless the user's choice is away and a stand-in runs.
    EXPECT_EQ(te_bewaren_ingang(lijst, 2, "", "oud"), "wasapi:Luidsprekers [Loopback]");
    EXPECT_EQ(te_bewaren_ingang(lijst, 2, "mme:Microsoft Sound Mapper - Input", ""), "wasapi:Luidsprekers [Loopback]");
    EXPECT_EQ(te_bewaren_ingang(lijst, 2, "wasapi:USB", ""), "wasapi:USB");
    EXPECT_EQ(te_bewaren_ingang({}, 0, "", "oud"), "oud");
    EXPECT_EQ(te_bewaren_ingang({}, 0, "wasapi:USB", "oud"), "wasapi:USB");
}

// A loopback capture keeps its own endpoint playing, through that endpoint's
// output device; nothing else needs an output.
TEST(Terugluisteren, OnlyALoopbackCaptureNeedsItsEndpointPlaying)
{
    std::vector<WasapiApparaat> zonder_id = WASAPI;
    zonder_id[1].eindpunt.clear();
    zonder_id[3].eindpunt.clear();
    std::vector<WasapiApparaat> zonder_uitgang = WASAPI;
    zonder_uitgang.erase(zonder_uitgang.begin() + 1);
    const struct {
        const std::vector<WasapiApparaat>& lijst;
        int opname;
        int verwacht;
    } gevallen[] = {
        {WASAPI, 8, 5},          {WASAPI, 9, 6}, {WASAPI, 7, -1}, // a microphone records without any output
        {WASAPI, 5, -1},                                          // an output device
        {WASAPI, 3, -1},                                          // not a WASAPI device
        {zonder_id, 8, -1},                                       // the endpoint is unknown: no output is guessed
        {zonder_uitgang, 8, -1},                                  // the output device of that endpoint is not listed
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(wasapi_stille_uitgang(g.lijst, g.opname), g.verwacht) << g.opname;
}

TEST(Terugluisteren, StatusText)
{
    EXPECT_EQ("actief, 2 kanaal(en), 48000 Hz" + terugluister_tekst(true),
              "actief, 2 kanaal(en), 48000 Hz, meet de uitgang");
    EXPECT_EQ("actief, 2 kanaal(en), 48000 Hz" + terugluister_tekst(false),
              "actief, 2 kanaal(en), 48000 Hz, meet de ingang: geen terugluisteren");
}

} // namespace
