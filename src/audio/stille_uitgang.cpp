#include "audio/stille_uitgang.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "audio/keuze.h"

namespace {

// Which capture stream each silent stream plays for. The audio thread alone
// reads and writes it.
std::map<PaStream*, PaStream*>& stiltes()
{
    static std::map<PaStream*, PaStream*> m;
    return m;
}

// The channel count travels as the callback's user value itself.
int stilte(const void*, void* uitvoer, unsigned long frames, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
           void* kanalen)
{
    std::memset(uitvoer, 0, frames * reinterpret_cast<std::uintptr_t>(kanalen) * sizeof(float));
    return paContinue;
}

// Silence needs no playing out: aborted at once.
void sluit(PaStream* s)
{
    Pa_AbortStream(s);
    Pa_CloseStream(s);
}

} // namespace

StilleUitgang::StilleUitgang(PaDeviceIndex uitgang)
{
    const PaDeviceInfo* info = uitgang == paNoDevice ? nullptr : Pa_GetDeviceInfo(uitgang);
    if (!info || info->maxOutputChannels <= 0) return;
    // Shared mode takes an endpoint only with all of its channels.
    const int kanalen = kanalen_voor(info->maxOutputChannels, true);
    PaStreamParameters p{};
    p.device = uitgang;
    p.channelCount = kanalen;
    p.sampleFormat = paFloat32;
    // Silence needs no haste: the longest buffer wakes the least.
    p.suggestedLatency = info->defaultHighOutputLatency;
    PaStream* s = nullptr;
    if (Pa_OpenStream(&s, nullptr, &p, info->defaultSampleRate, paFramesPerBufferUnspecified, paNoFlag, &stilte,
                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(kanalen))) != paNoError)
        return;
    if (Pa_StartStream(s) != paNoError) {
        Pa_CloseStream(s);
        return;
    }
    stream = s;
}

StilleUitgang::~StilleUitgang()
{
    if (stream) sluit(stream);
}

void StilleUitgang::blijf_bij(PaStream* opname)
{
    if (!stream) return;
    stiltes()[opname] = stream;
    stream = nullptr;
}

void na_sluiten(PaStream* opname)
{
    auto& m = stiltes();
    const auto bij = m.find(opname);
    if (bij == m.end()) return;
    sluit(bij->second);
    m.erase(bij);
}
