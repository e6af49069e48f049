// Placeholder until the window builders land.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "meter.h"
#include "ui/doek.h"

void Meter::_bouw_paneel()
{
    lbl_ovr = new QLabel("OVR", this);
    lbl_db = {new QLabel("  -", this), new QLabel("  -", this)};
    k_memo = new QPushButton("Memo", this);
    k_plus = new QPushButton("+20 dB", this);
}
QPushButton* Meter::_knop(QWidget*, const QString&, void (Meter::*)()) { return nullptr; }
void Meter::_bouw_korrelatie() {}
void Meter::leg_korrelatie_uit() {}
void Meter::_bouw_bediening()
{
    status = new QLabel(this);
    keuze = new QComboBox(this);
}
void Meter::leg_uit() {}
double Meter::seg_plaats(int i) const { return (i + 0.5) / aantal; }
void Meter::kies_schaal() {}
void Meter::kleur_korrelatie() {}
void Meter::kleur_segmenten() {}
