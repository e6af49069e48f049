// Rules of --loopback: on Linux the PipeWire setting merged into the user's
// own, which ALSA device reaches which server, and when it measures the
// output; on Windows which WASAPI device is opened for the chosen input.
#include <gtest/gtest.h>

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

TEST(Terugluisteren, WasapiInputGivesWayToTheDefaultOutputsLoopback)
{
    // Endpoints are compared by identity only.
    const int speakers = 0, hdmi = 0;
    const void* const luidsprekers = &speakers;
    const void* const scherm = &hdmi;
    const int microfoon = 0;
    // Device numbers as WASAPI lists them: capture endpoints, then one
    // loopback device per output endpoint.
    const std::vector<WasapiIngang> lijst{
        {7, &microfoon, false}, {8, luidsprekers, true}, {9, scherm, true}};
    const struct {
        int gekozen;
        const void* standaard;
        int verwacht;
    } gevallen[] = {
        {7, luidsprekers, 8}, // a WASAPI input: what goes to the default output
        {7, scherm, 9},
        {9, luidsprekers, 9}, // a loopback device measures its own endpoint
        {3, luidsprekers, 3}, // MME or DirectSound: measured itself
        {7, nullptr, 7},      // no default output
        {7, &microfoon, 7},   // the default output has no loopback device
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(wasapi_terugluister_keuze(lijst, g.gekozen, g.standaard), g.verwacht) << g.gekozen;
}

TEST(Terugluisteren, StatusText)
{
    EXPECT_EQ("actief, 2 kanaal(en), 48000 Hz" + terugluister_tekst(true),
              "actief, 2 kanaal(en), 48000 Hz, meet de uitgang");
    EXPECT_EQ("actief, 2 kanaal(en), 48000 Hz" + terugluister_tekst(false),
              "actief, 2 kanaal(en), 48000 Hz, meet de ingang: geen terugluisteren");
}

} // namespace
