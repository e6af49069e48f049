// The layout of a capture stream's channels on Windows: a WASAPI stream's
// format is a WAVEFORMATEXTENSIBLE whose speaker mask orders its channels
// (the mix format's, in shared mode). DirectSound and MME streams here have
// one or two channels and no mask.
#include "audio/platform.h"

#include <windows.h>

#include <mmreg.h>
#include <pa_win_wasapi.h>

Kanaalindeling kanaalindeling_van(PaStream* stream, int apparaat)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(apparaat);
    const PaHostApiInfo* host = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
    if (!host || host->type != paWASAPI) return {};
    WAVEFORMATEXTENSIBLE vorm{};
    if (PaWasapi_GetDeviceCurrentFormat(stream, &vorm, sizeof vorm, 0) < static_cast<int>(sizeof vorm)) return {};
    if (vorm.Format.wFormatTag != WAVE_FORMAT_EXTENSIBLE) return {};
    return indeling_uit_masker(vorm.dwChannelMask, vorm.Format.nChannels);
}
