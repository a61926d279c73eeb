// SPDX-License-Identifier: MIT
#pragma once

#include <Painter.h>

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// Where a text goes: cairo's surface over the pixels, the clip within them, and the colour
// (0xffRRGGBB).
struct TextTarget {
	cairo_surface_t* cairo;
	Surface& pixels;
	PixelRect clip;
	uint32 color;
};

// The text's glyphs, laid out in the font from (x, y) and laid over the target: the pixels
// cairo_show_text would draw there from that point, from a layout and coverage kept for the
// next time.
void ShowText(const char* text, double x, double y, const FontSpec& font, const TextTarget& target);

}  // namespace kit
