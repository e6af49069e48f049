// The layout of a capture stream's channels on Linux: only PulseAudio names
// its channels. Its host API in PortAudio records with a source's own channel
// map when the stream takes all of the source's channels (a mend of ours,
// cmake/portaudio_reparaties.cmake), so the source's map is the stream's.
#include "audio/linux_pulse_uitgang.h"
#include "audio/platform.h"

Kanaalindeling kanaalindeling_van(PaStream*, int apparaat)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(apparaat);
    const PaHostApiInfo* host = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    if (!host || host->type != paPulseAudio) return {};
    Kanaalindeling indeling = pulse_bron_indeling(info->name);
    if (indeling.size() != static_cast<std::size_t>(info->maxInputChannels)) return {};
    return indeling;
}
