// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <Painter.h>
#include <ShapeSpans.h>
#include <TextCoverage.h>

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

	// The pixels an aliased ellipse in one colour lights inside clip; null when cairo is to draw
	// it (too large to keep, or outside cairo's range). Safe from any thread.
	static std::shared_ptr<const SpanList> EllipsePixels(double left, double top, double right,
		double bottom, double penSize, bool fill, const PixelRect& clip);
	// Any ellipse, drawn by cairo.
	void Ellipse(double left, double top, double right, double bottom, double penSize, bool fill,
		const Paint& paint, const PixelRect& clip);
	void StrokeLine(double x0, double y0, double x1, double y1, double penSize, const Paint& paint,
		const PixelRect& clip);
	// How much of each pixel inside clip a text drawn from (x, y) covers; null for none.
	std::shared_ptr<const TextCoverage> TextAt(const char* text, double x, double y,
		const FontSpec& font, const PixelRect& clip);

private:
	Surface& fPixels;
	cairo_surface_t* fSurface;
};

}  // namespace kit
