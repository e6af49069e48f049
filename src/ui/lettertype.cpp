#include "ui/lettertype.h"

#include <QStringList>

QFont segoe(int punten, bool vet)
{
    QFont f("Segoe UI", punten, vet ? QFont::Bold : QFont::Normal);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont consolas(int punten)
{
    QFont f("Consolas", punten, QFont::Bold);
    // Without Consolas the style hint alone does not always lead fontconfig to
    // a monospaced face; asking for fixed pitch and the generic family does.
    f.setFamilies({"Consolas", "monospace"});
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}
