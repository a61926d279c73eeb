// SPDX-License-Identifier: MIT
#pragma once

#include <Painter.h>

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// What the painter leaves to cairo: curves, wide diagonal lines and text. Coordinates are the
// painter's; this is the one place that speaks cairo.
class CairoBackend {
public:
	explicit CairoBackend(Surface& surface);
	~CairoBackend();

	CairoBackend(const CairoBackend&) = delete;
	CairoBackend& operator=(const CairoBackend&) = delete;

	void Ellipse(double left, double top, double right, double bottom, double penSize, bool fill,
		const Paint& paint, const PixelRect& clip);
	void StrokeLine(double x0, double y0, double x1, double y1, double penSize, const Paint& paint,
		const PixelRect& clip);
	double DrawString(const char* text, double x, double y, const FontSpec& font, rgb_color color,
		const PixelRect& clip);

private:
	void DrawEllipse(double left, double top, double right, double bottom, double penSize,
		bool fill, const Paint& paint, const PixelRect& clip);
	bool PaintKnownEllipse(double left, double top, double right, double bottom, double penSize,
		bool fill, rgb_color color, const PixelRect& clip);

	Surface& fPixels;
	cairo_surface_t* fSurface;
};

}  // namespace kit
