// The logo image shown in the meter's panel.
#pragma once

#include <QImage>
#include <QPixmap>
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

// The logo as a screen with `dpr` device pixels to a pixel shows it: drawn
// anew from the file at that many pixels, so that it stays as sharp as at
// 100 % rather than `logo` (the 100 % image) blown up. `logo` itself at a ratio
// of 1, or when the file no longer loads.
QPixmap logo_voor_scherm(const QString& pad, const QImage& logo, double dpr);
