// Failure texts: the host API's cause in the user's words where its code says
// it, PortAudio's own text otherwise.
#include <cerrno>
#include <gtest/gtest.h>

#include "audio/fouttekst.h"

namespace {

long hresult(unsigned long waarde) { return static_cast<long>(static_cast<int>(waarde)); }

// Only WASAPI's failures that mean its devices changed since PortAudio read
// them ask for the list anew; a device in exclusive use opens again as it is.
TEST(Fouttekst, VraagtNieuweLijst)
{
    struct Geval {
        PaError e;
        PaHostApiTypeId api;
        long code;
        bool nieuw;
    };
    const Geval gevallen[] = {
        {paUnanticipatedHostError, paWASAPI, hresult(0x88890004), true}, // AUDCLNT_E_DEVICE_INVALIDATED
        {paUnanticipatedHostError, paWASAPI, hresult(0x88890010), true}, // AUDCLNT_E_SERVICE_NOT_RUNNING
        {paUnanticipatedHostError, paWASAPI, hresult(0x88890008), true}, // AUDCLNT_E_UNSUPPORTED_FORMAT
        {paInvalidSampleRate, paWASAPI, 0, true},                        // the mix format's rate changed
        {paInvalidChannelCount, paWASAPI, 0, true},
        {paUnanticipatedHostError, paWASAPI, hresult(0x8889000A), false}, // AUDCLNT_E_DEVICE_IN_USE
        {paUnanticipatedHostError, paWASAPI, hresult(0x80070005), false}, // E_ACCESSDENIED
        {paInvalidSampleRate, paMME, 0, false},
        {paUnanticipatedHostError, paALSA, hresult(0x88890004), false},
        {paDeviceUnavailable, paALSA, -EBUSY, false},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(vraagt_nieuwe_lijst(g.e, g.api, g.code), g.nieuw) << g.e << " " << g.api << " " << g.code;
}

TEST(Fouttekst, OorzaakVanDeHostApi)
{
    struct Geval {
        PaHostApiTypeId api;
        long code;
        const char* verwacht; // nullptr: no cause of ours
    };
    const Geval gevallen[] = {
        {paWASAPI, hresult(0x8889000A), "in exclusief gebruik door een ander programma"},
        {paWASAPI, hresult(0x88890004), "het apparaat is er niet meer (losgekoppeld of uitgeschakeld)"},
        {paWASAPI, hresult(0x80070005),
         "geen toestemming voor dit apparaat (Windows-privacyinstellingen: toegang tot de microfoon)"},
        {paWASAPI, hresult(0x88890010), "de Windows-audioservice draait niet"},
        {paWASAPI, hresult(0x88890008), nullptr}, // AUDCLNT_E_UNSUPPORTED_FORMAT: PortAudio's text says it
        {paALSA, -EBUSY, "in gebruik door een ander programma"},
        {paALSA, -ENODEV, "het apparaat is er niet meer (losgekoppeld of uitgeschakeld)"},
        {paALSA, -EACCES, "geen toestemming voor dit apparaat (lid van de groep audio?)"},
        {paALSA, -EINVAL, nullptr},
        // The same number from another host API means something else.
        {paJACK, -EBUSY, nullptr},
        {paALSA, hresult(0x8889000A), nullptr},
    };
    for (const auto& g : gevallen) {
        const auto tekst = oorzaak(g.api, g.code);
        if (g.verwacht) {
            EXPECT_EQ(tekst, g.verwacht) << g.code;
        } else {
            EXPECT_FALSE(tekst) << g.code << ": " << *tekst;
        }
    }
}

TEST(Fouttekst, ZonderNieuweHostfoutDeOorzaakInHetNederlands)
{
    // No call in between: PortAudio's last host error is not this failure's,
    // and the failure's own code tells the cause.
    const Hostfout voor = laatste_hostfout();
    EXPECT_EQ(pa_fouttekst(paInvalidDevice, voor), "het apparaat is er niet (meer)");
    EXPECT_EQ(pa_fouttekst(paDeviceUnavailable, voor), "het apparaat is bezet of er niet meer");
    EXPECT_EQ(pa_fouttekst(paBadIODeviceCombination, voor),
              "het apparaat liet zich niet openen (draait de geluidsserver erachter?)");
    // Every code PortAudio has gets Dutch words, never its English text.
    for (PaError e = paNotInitialized; e <= paCanNotInitializeRecursively; ++e) {
        const std::string tekst = pa_fouttekst(e);
        EXPECT_NE(tekst, Pa_GetErrorText(e)) << e;
        EXPECT_FALSE(tekst.empty()) << e;
    }
}

} // namespace
