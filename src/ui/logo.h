// The logo image shown in the meter's panel.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Path of the logo file to show, if any: the newest "*.png" whose lower-cased
// name holds "logo", in the program folder, else in the resource folder.
std::optional<QString> zoek_logo();

// Loads the logo at `pad`, cropped to its visible part and scaled to
// `hoogte` pixels high. When that fails, falls back to laad_logo_eenvoudig.
// Throws std::runtime_error when both ways fail.
QImage laad_logo(const QString& pad, int hoogte);

// The plain way: the image as the toolkit loads it, keeping every k-th pixel
// in both directions, k being its height divided by `hoogte` (at least 1).
// Throws std::runtime_error when the file cannot be loaded.
QImage laad_logo_eenvoudig(const QString& pad, int hoogte);
