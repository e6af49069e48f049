// The program's icon, which the window system shows in task bars and title bars.
#pragma once

#include <QIcon>

// The icon the icon theme knows by the program's name (the desktop entry's
// "Icon"), else the bitmaps an install put under its own prefix, which the
// theme does not search for a prefix of the user's choice or a DESTDIR copy.
// A null icon for a portable copy on a system without the installed icon.
QIcon programma_pictogram();
