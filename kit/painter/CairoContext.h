// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>

#include <Painter.h>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// Our coordinate c is the centre of a pixel, which in cairo's space is c + 0.5.
constexpr double kPixelCentre = 0.5;

// Whether cairo can take these coordinates: finite, and within its fixed-point range.
bool WithinCairoRange(std::initializer_list<double> values);

void SetSource(cairo_t* context, rgb_color color);
// Shapes take the high colour where the pattern's bit is set and the low colour elsewhere.
void SetPaint(cairo_t* context, const Paint& paint);
// A context on the surface that draws only inside clip.
cairo_t* ClippedContext(cairo_surface_t* surface, const PixelRect& clip);

}  // namespace kit
