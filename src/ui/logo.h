// The logo image shown in the meter's panel.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Path of the logo file to show, if any: the newest "*.png" whose lower-cased
// name holds "logo", in the program folder, else in the resource folder.
std::optional<QString> zoek_logo();

// Loads the logo at `pad`, cropped to its visible part and scaled to
// `hoogte` pixels high with Lanczos-3. That way fails when the file does not
// load as an image, when converting, cropping or resampling gives a null image
// (a zero size, or no memory for it), or when anything in it throws; then
// laad_logo_eenvoudig is used instead. Throws std::runtime_error when both
// ways fail, or when `hoogte` is below 1.
QImage laad_logo(const QString& pad, int hoogte);

// The plain way: the image as the toolkit loads it, keeping every k-th pixel
// in both directions, k being its height divided by `hoogte` (at least 1).
// Throws std::runtime_error when the file cannot be loaded.
QImage laad_logo_eenvoudig(const QString& pad, int hoogte);
