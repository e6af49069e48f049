// The logo image shown in the meter's panel.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Path of the logo file to show, if any: the newest "*logo*.png" in the
// program folder, else in the resource folder.
std::optional<QString> zoek_logo();

// Loads the logo at `pad`, cropped to its visible part and scaled to
// `hoogte` pixels high. Throws std::runtime_error when it cannot be loaded.
QImage laad_logo(const QString& pad, int hoogte);
