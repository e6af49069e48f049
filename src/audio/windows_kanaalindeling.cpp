// The layout of a capture stream's channels on Windows. A WASAPI stream in
// shared mode delivers the channels of its endpoint's mix format, ordered by
// that format's speaker mask. The stream's own format is no help: PortAudio
// fills its mask with a default for the channel count, not the endpoint's.
// DirectSound and MME streams here have one or two channels and no mask.
#include "audio/windows_kanaalindeling.h"

#include <pa_win_wasapi.h>

#include "audio/platform.h"

Kanaalindeling indeling_van_mixformaat(const WAVEFORMATEXTENSIBLE& vorm)
{
    if (vorm.Format.wFormatTag != WAVE_FORMAT_EXTENSIBLE) return {};
    const int kanalen = vorm.Format.nChannels;
    if (vorm.dwChannelMask == 0) return Kanaalindeling(static_cast<std::size_t>(kanalen), Kanaalrol::voor);
    return indeling_uit_masker(vorm.dwChannelMask, kanalen);
}

Kanaalindeling kanaalindeling_van(PaStream*, int apparaat)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(apparaat);
    const PaHostApiInfo* host = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    if (!host || host->type != paWASAPI) return {};
    WAVEFORMATEXTENSIBLE vorm{};
    if (PaWasapi_GetDeviceMixFormat(&vorm, sizeof vorm, apparaat) < static_cast<int>(sizeof vorm)) return {};
    return indeling_van_mixformaat(vorm);
}
