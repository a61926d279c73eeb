// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <Painter.h>

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class TextCoverage;

// The coverage of the text's glyphs, laid out in the font from (x, y), inside clip (the pixels of
// the surface cairo draws on): what cairo_show_text would draw there from that point, from a
// layout and coverage kept for the next time. Null when it covers nothing.
std::shared_ptr<const TextCoverage> CoverageOfText(const char* text, double x, double y,
	const FontSpec& font, cairo_surface_t* surface, const PixelRect& clip);

}  // namespace kit
