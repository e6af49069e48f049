// Placeholder until capture lands.
#include "meter.h"

void Meter::vul_apparaten(std::optional<int>) {}
void Meter::start_stream() {}
void Meter::_open_stream(std::shared_ptr<Gedeeld>, int) {}
void Meter::_klaar(const QString&) {}
int Meter::audio(const void*, void*, unsigned long, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void*)
{
    return paContinue;
}
void Meter::bewaak_bron() {}
void Meter::sluit_invoer() {}
