// SPDX-License-Identifier: MIT
#include "CairoContext.h"

#include <cairo.h>

#include <cmath>

namespace kit {

namespace {

// cairo keeps coordinates in 24.8 fixed point; far beyond this it wraps or fails.
constexpr double kCairoLimit = 1 << 20;

}  // namespace

bool WithinCairoRange(std::initializer_list<double> values)
{
	for (double value : values) {
		// NaN compares false with the limit, so only isfinite keeps it out; exactly 1048576 still
		// passes.
		if (!std::isfinite(value) || std::fabs(value) > kCairoLimit)
			return false;
	}
	return true;
}

void SetSource(cairo_t* context, rgb_color color)
{
	cairo_set_source_rgb(context, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

void SetPaint(cairo_t* context, const Paint& paint)
{
	if (paint.fill == B_SOLID_HIGH || paint.fill == B_SOLID_LOW) {
		SetSource(context, paint.fill == B_SOLID_HIGH ? paint.high : paint.low);
		return;
	}
	cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
	cairo_surface_flush(tile);
	auto* data = reinterpret_cast<uint32*>(cairo_image_surface_get_data(tile));
	const int stride = cairo_image_surface_get_stride(tile) / 4;
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			// The top bit is the leftmost column: a row byte of 0x81 gives the high colour at x =
			// 0 and x = 7 only.
			const bool high = (paint.fill.data[y] & (0x80 >> x)) != 0;
			data[y * stride + x] = Painter::PixelValue(high ? paint.high : paint.low);
		}
	}
	cairo_surface_mark_dirty(tile);
	cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
	// Repeating from the surface's origin gives pixel (x, y) the tile's (x & 7, y & 7), so
	// patterns line up with those FillPixels writes, provided the context is not yet translated or
	// scaled.
	cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
	cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
	cairo_set_source(context, source);
	// The context holds its own reference to the pattern, and the pattern to the tile.
	cairo_pattern_destroy(source);
	cairo_surface_destroy(tile);
}

cairo_t* ClippedContext(cairo_surface_t* surface, const PixelRect& clip)
{
	cairo_t* context = cairo_create(surface);
	// Whole-number edges keep the clip on pixel borders. The caller destroys the context.
	cairo_rectangle(context, clip.left, clip.top, clip.Width(), clip.Height());
	cairo_clip(context);
	return context;
}

}  // namespace kit
