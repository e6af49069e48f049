#include "ui/scherm/schermweg.h"

Schermweg::Schermweg(QWidget* w_arg, Scherm::Tekenaar tekenaar_arg, bool vult_arg)
    : w(w_arg), tekenaar(std::move(tekenaar_arg)), vult(vult_arg), scherm(toolkit_scherm(w_arg))
{
    for (const Schermsoort* s : schermsoorten())
        if (s->mogelijk()) s->bereid_voor(w, vult);
}

Schermweg::~Schermweg() = default;

void Schermweg::bij_tonen()
{
    if (eigen) return;
    for (const Schermsoort* s : schermsoorten()) {
        if (!s->mogelijk()) continue;
        if (auto nieuw = s->maak(w, tekenaar, vult)) {
            scherm = std::move(nieuw);
            eigen = true;
            return;
        }
    }
}

void Schermweg::bij_verbergen()
{
    if (!eigen || !scherm->eindigt_bij_verbergen()) return;
    scherm = toolkit_scherm(w);
    eigen = false;
}
