#include "ui/lettertype.h"

#include <QStringList>

void registreer_vervangers()
{
    if (!QFont::substitutes("Segoe UI").isEmpty()) return;
    QFont::insertSubstitutions("Segoe UI", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Consolas", {"Liberation Mono", "DejaVu Sans Mono"});
}

QFont segoe(int punten, bool vet)
{
    QFont f("Segoe UI", punten, vet ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont consolas(int punten)
{
    QFont f("Consolas", punten, QFont::Bold);
    // Where Consolas and its stand-ins are missing, both the style hint and
    // fixed pitch steer the font matcher, so the readouts' digits stay in columns.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

QFont standaard_letter() { return segoe(9, false); }
