// Lanczos-3 resampling of images with alpha.
#pragma once

#include <QImage>

// Resamples `beeld` to `breedte` x `hoogte` with a Lanczos-3 filter, one
// direction at a time, on premultiplied colours so that transparent pixels
// lend no colour to their neighbours. Returns a premultiplied RGBA image, or
// a null image when there is nothing to resample or no memory for it.
QImage lanczos(const QImage& beeld, int breedte, int hoogte);
