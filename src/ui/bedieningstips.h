// Bedieningstips: what each control of the window does, as its tooltip, and
// the texts of the tone's two check boxes. The window calls geef_tips once it
// has built its controls; each control is found by its object name.
#pragma once

#include <QString>

class QWidget;

// Gives every control of the window that has a name here its tooltip.
void geef_tips(QWidget* venster);

// The tone check boxes' texts for a tone at `niveau` (as "-18 dB").
QString toon_op_meter_tekst(const QString& niveau);
QString toon_naar_uitgang_tekst(const QString& niveau);
