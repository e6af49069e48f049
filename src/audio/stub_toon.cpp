// Placeholder until the reference tone lands.
#include "meter.h"

void Meter::benoem_toon() {}
void Meter::wissel_toon() {}
void Meter::wissel_uitgang() {}
int Meter::toon_naar_buiten(const void*, void*, unsigned long, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
                            void*)
{
    return paContinue;
}
void Meter::sluit_uitgang() {}
