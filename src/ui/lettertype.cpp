#include "ui/lettertype.h"

QFont segoe(int punten, bool vet)
{
    QFont f("Segoe UI", punten, vet ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont consolas(int punten)
{
    QFont f("Consolas", punten, QFont::Bold);
    // Where Consolas is missing, both the style hint and fixed pitch steer the
    // font matcher, so the readouts' digits stay in columns.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}
