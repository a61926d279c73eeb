// SPDX-License-Identifier: MIT
#include "CairoBackend.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <BoundedCache.h>
#include <CairoContext.h>
#include <CairoText.h>
#include <ShapeSpans.h>

namespace kit {

namespace {

constexpr size_t kMostShapes = 64;
// Larger shapes are left to cairo each time rather than looked through.
constexpr int64 kMostShapePixels = int64(8192) * 8192;

// Built in a buffer of the thread's own, so a lookup that finds its key allocates nothing.
const std::string& ShapeKey(std::initializer_list<double> numbers, const PixelRect& clip)
{
	thread_local std::string key;
	key.clear();
	for (double number : numbers)
		key.append(reinterpret_cast<const char*>(&number), sizeof number);
	key.append(reinterpret_cast<const char*>(&clip), sizeof clip);
	return key;
}

// Pixels that an ellipse, its pen included, may light, with room to spare: its outline lies
// within its radii of the centre, the pen's half around it, and a join cannot stick out more
// than the miter limit's ten half pens.
PixelRect EllipseArea(double left, double top, double right, double bottom, double penSize)
{
	const double spare = 2 + 5 * penSize;
	const double centreX = (left + right) / 2 + kPixelCentre;
	const double centreY = (top + bottom) / 2 + kPixelCentre;
	const double reachX = (right - left) / 2 + penSize / 2 + spare;
	const double reachY = (bottom - top) / 2 + penSize / 2 + spare;
	return PixelRect{int32(std::floor(centreX - reachX - kPixelCentre)),
		int32(std::floor(centreY - reachY - kPixelCentre)),
		int32(std::ceil(centreX + reachX - kPixelCentre)),
		int32(std::ceil(centreY + reachY - kPixelCentre))};
}

}  // namespace

CairoBackend::CairoBackend(Surface& surface)
	: fPixels(surface),
	  fSurface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(surface.pixels.data()),
		CAIRO_FORMAT_RGB24, surface.width, surface.height, surface.width * 4))
{
}

CairoBackend::~CairoBackend()
{
	cairo_surface_destroy(fSurface);
}

namespace {

// The ellipse's outline, or its inside, in our coordinates, painted with the context's source.
void TraceEllipse(cairo_t* context, double left, double top, double right, double bottom,
	double penSize, bool fill)
{
	cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
	cairo_save(context);
	cairo_translate(context, (left + right) / 2 + kPixelCentre, (top + bottom) / 2 + kPixelCentre);
	cairo_scale(context, (right - left) / 2, (bottom - top) / 2);
	cairo_arc(context, 0, 0, 1, 0, 2 * std::numbers::pi);
	cairo_restore(context);
	if (fill) {
		cairo_fill(context);
	} else {
		cairo_set_line_width(context, penSize);
		cairo_stroke(context);
	}
}

// The pixels of area that the ellipse lights: cairo draws it once into a mask of one bit a
// pixel, which costs about as much as drawing it on the surface would.
std::shared_ptr<const SpanList> EllipseSpans(double left, double top, double right,
	double bottom, double penSize, bool fill, const PixelRect& area, const PixelRect& clip)
{
	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, area.Width(), area.Height());
	if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(mask);
		return nullptr;
	}
	cairo_t* context = cairo_create(mask);
	// Whole pixels only, so every edge falls where it falls on the screen.
	cairo_translate(context, -area.left, -area.top);
	TraceEllipse(context, left, top, right, bottom, penSize, fill);
	cairo_destroy(context);
	cairo_surface_flush(mask);
	std::shared_ptr<const SpanList> spans;
	if (const unsigned char* bits = cairo_image_surface_get_data(mask)) {
		spans = SpansOfMask(reinterpret_cast<const uint32*>(bits),
			size_t(cairo_image_surface_get_stride(mask)) / 4, area, clip);
	}
	cairo_surface_destroy(mask);
	return spans;
}

}  // namespace

void CairoBackend::Ellipse(double left, double top, double right, double bottom, double penSize,
	bool fill, const Paint& paint, const PixelRect& clip)
{
	if (clip.IsEmpty() || !WithinCairoRange({left, top, right, bottom, penSize}))
		return;
	cairo_t* context = ClippedContext(fSurface, clip);
	SetPaint(context, paint);
	TraceEllipse(context, left, top, right, bottom, penSize, fill);
	cairo_destroy(context);
	cairo_surface_mark_dirty(fSurface);
}

// The pages draw the same ellipses frame after frame, and a user's first visit to a page must
// not wait longer than a later one: the pixels an ellipse covers are found the first time it
// comes, and painted from then on without cairo.
std::shared_ptr<const SpanList> CairoBackend::EllipsePixels(double left, double top,
	double right, double bottom, double penSize, bool fill, const PixelRect& clip)
{
	if (clip.IsEmpty() || !WithinCairoRange({left, top, right, bottom, penSize}))
		return nullptr;
	static BoundedCache<std::shared_ptr<const SpanList>> known(kMostShapes);
	const std::string& key = ShapeKey({left, top, right, bottom, penSize, fill ? 1.0 : 0.0}, clip);
	if (std::optional<std::shared_ptr<const SpanList>> found = known.Find(key))
		return *found;
	const PixelRect area = EllipseArea(left, top, right, bottom, fill ? 0 : penSize).Intersect(clip);
	std::shared_ptr<const SpanList> spans;
	if (area.IsEmpty())
		spans = std::make_shared<SpanList>();
	else if (int64(area.Width()) * area.Height() <= kMostShapePixels)
		spans = EllipseSpans(left, top, right, bottom, penSize, fill, area, clip);
	known.Insert(key, spans);
	return spans;
}

void CairoBackend::StrokeLine(double x0, double y0, double x1, double y1, double penSize,
	const Paint& paint, const PixelRect& clip)
{
	if (clip.IsEmpty() || !WithinCairoRange({x0, y0, x1, y1, penSize}))
		return;
	cairo_t* context = ClippedContext(fSurface, clip);
	cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
	SetPaint(context, paint);
	cairo_set_line_width(context, penSize);
	cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
	cairo_move_to(context, x0 + kPixelCentre, y0 + kPixelCentre);
	cairo_line_to(context, x1 + kPixelCentre, y1 + kPixelCentre);
	cairo_stroke(context);
	cairo_destroy(context);
	cairo_surface_mark_dirty(fSurface);
}

std::shared_ptr<const TextCoverage> CairoBackend::TextAt(const char* text, double x, double y,
	const FontSpec& font, const PixelRect& clip)
{
	if (clip.IsEmpty() || !WithinCairoRange({x, y, double(font.size)}))
		return nullptr;
	return CoverageOfText(text, x + kPixelCentre, y + kPixelCentre, font, fSurface,
		clip.Intersect(fPixels.Bounds()));
}

}  // namespace kit
