#include "audio/fouttekst.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// WASAPI's HRESULTs, as Windows' headers define them; spelled out so that
// every platform reads them.
constexpr auto hresult(std::uint32_t waarde) { return static_cast<long>(static_cast<std::int32_t>(waarde)); }
constexpr long E_TOEGANG_GEWEIGERD = hresult(0x80070005);      // E_ACCESSDENIED
constexpr long AUDCLNT_IN_GEBRUIK = hresult(0x8889000A);       // AUDCLNT_E_DEVICE_IN_USE
constexpr long AUDCLNT_ONGELDIG = hresult(0x88890004);         // AUDCLNT_E_DEVICE_INVALIDATED
constexpr long AUDCLNT_GEEN_DIENST = hresult(0x88890010);      // AUDCLNT_E_SERVICE_NOT_RUNNING
constexpr long AUDCLNT_ALLEEN_EXCLUSIEF = hresult(0x88890012); // AUDCLNT_E_EXCLUSIVE_MODE_ONLY
constexpr long AUDCLNT_ANDER_FORMAAT = hresult(0x88890008);    // AUDCLNT_E_UNSUPPORTED_FORMAT

const char* BEZET = "in gebruik door een ander programma";
const char* WEG = "het apparaat is er niet meer (losgekoppeld of uitgeschakeld)";
const char* VERBODEN = "geen toestemming voor dit apparaat";

// The last failure whose host cause was shown, for the same failure again.
struct Vorige {
    PaError e = paNoError;
    Hostfout host;
};
Vorige vorige;

} // namespace

Hostfout laatste_hostfout()
{
    const PaHostErrorInfo* h = Pa_GetLastHostErrorInfo();
    if (!h) return {};
    // Before the first host error PortAudio leaves -1 in the type, which no
    // host API has: read the field as its number before it counts as a type.
    static_assert(sizeof(PaHostApiTypeId) == sizeof(std::int32_t));
    std::int32_t type = 0;
    std::memcpy(&type, &h->hostApiType, sizeof type);
    if (type < 0) return {};
    return {static_cast<PaHostApiTypeId>(type), h->errorCode, h->errorText ? h->errorText : ""};
}

std::optional<std::string> oorzaak(PaHostApiTypeId api, long code)
{
    if (api == paWASAPI) {
        if (code == AUDCLNT_IN_GEBRUIK) return std::string("in exclusief gebruik door een ander programma");
        if (code == AUDCLNT_ONGELDIG) return std::string(WEG);
        if (code == E_TOEGANG_GEWEIGERD)
            return std::string(VERBODEN) + " (Windows-privacyinstellingen: toegang tot de microfoon)";
        if (code == AUDCLNT_GEEN_DIENST) return std::string("de Windows-audioservice draait niet");
        if (code == AUDCLNT_ALLEEN_EXCLUSIEF) return std::string("het apparaat werkt alleen in exclusieve modus");
    }
    if (api == paALSA) {
        if (code == -EBUSY) return std::string(BEZET);
        if (code == -ENODEV || code == -ENOENT || code == -ENXIO) return std::string(WEG);
        if (code == -EACCES || code == -EPERM) return std::string(VERBODEN) + " (lid van de groep audio?)";
    }
    return std::nullopt;
}

bool vraagt_nieuwe_lijst(PaError e, PaHostApiTypeId api, long code)
{
    if (api != paWASAPI) return false;
    return code == AUDCLNT_ONGELDIG || code == AUDCLNT_GEEN_DIENST || code == AUDCLNT_ANDER_FORMAAT ||
           e == paInvalidSampleRate || e == paInvalidChannelCount || e == paSampleFormatNotSupported;
}

std::string pa_fouttekst(PaError e, const Hostfout& voor)
{
    const Hostfout nu = laatste_hostfout();
    const bool van_deze_aanroep = !(nu == voor) || (e == vorige.e && nu == vorige.host);
    if (van_deze_aanroep || e == paUnanticipatedHostError) {
        if (auto tekst = oorzaak(nu.api, nu.code)) {
            vorige = {e, nu};
            return *tekst;
        }
    }
    return pa_fouttekst(e);
}

std::string pa_fouttekst(PaError e)
{
    switch (e) {
    case paNotInitialized:
        return "de geluidsbibliotheek is niet gestart";
    case paInvalidChannelCount:
        return "het apparaat neemt dit aantal kanalen niet";
    case paInvalidSampleRate:
        return "het apparaat neemt deze samplefrequentie niet";
    case paInvalidDevice:
        return "het apparaat is er niet (meer)";
    case paSampleFormatNotSupported:
        return "het apparaat levert geen samples in drijvende komma";
    // What the ALSA host says when the plugin of a door to a sound server
    // cannot reach it, and when a device refuses the stream as asked.
    case paBadIODeviceCombination:
        return "het apparaat liet zich niet openen (draait de geluidsserver erachter?)";
    case paInsufficientMemory:
        return "te weinig geheugen";
    case paTimedOut:
        return "het apparaat antwoordt niet op tijd";
    case paDeviceUnavailable:
        return "het apparaat is bezet of er niet meer";
    case paHostApiNotFound:
    case paInvalidHostApi:
        return "dit audiosysteem is er niet";
    case paBufferTooBig:
    case paBufferTooSmall:
        return "het apparaat neemt deze buffergrootte niet";
    case paInputOverflowed:
        return "de ingang liep over";
    case paUnanticipatedHostError: {
        // The host's own words, in its language, help whoever looks further.
        std::string tekst = "onverwachte fout van het audiosysteem";
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host && host->errorText && *host->errorText) tekst += std::string(" (") + host->errorText + ")";
        return tekst;
    }
    default:
        break;
    }
    return "interne fout van de geluidsbibliotheek (" + std::to_string(e) + ")";
}
