// Small builders of the window's widgets in the program's look: coloured
// frames laid out by a Rij, labels, drop-down lists and check buttons whose
// widths are counted in characters.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStyle;
class QWidget;
class Rij;

// Gives a widget its background and text colour.
void kleur(QWidget* w, QColor achter, QColor voor);

// A frame in a colour, with a 1-pixel outline when rand is given. Its items
// are laid out by a Rij of its own.
QFrame* frame(QWidget* ouder, QColor achter, std::optional<QColor> rand = std::nullopt);

// Gives a frame made elsewhere (a panel class of its own) the same look and a Rij.
void vorm_frame(QFrame* f, QColor achter, std::optional<QColor> rand = std::nullopt);

// A frame of a fixed size whose children are placed by hand.
QFrame* vaste_frame(QWidget* ouder, int b, int h);

QLabel* etiket(QWidget* ouder, const QString& tekst, QColor achter, QColor voor);

// The Rij that lays out w's items.
Rij* rij(QWidget* w);

// The width of n average characters of the widget's own font.
int tekens(const QWidget* w, int n);

// A read-only drop-down list wide enough for `breedte` characters; `lijst`
// when given (a list of a kind of its own), else a new one. With `minste` it
// may give way down to that many characters, where its row is short of room.
QComboBox* keuzelijst(QWidget* ouder, int breedte, QComboBox* lijst = nullptr, int minste = 0);

QCheckBox* vinkje(QWidget* ouder, QStyle* stijl);

// A flat panel button in the theme's colours, 8-point Segoe UI, `breedte`
// characters wide (wider where its text needs it), with the object name `naam`.
QPushButton* paneelknop(QWidget* ouder, const QString& tekst, const char* naam, QStyle* stijl, int breedte);
