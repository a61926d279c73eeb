#include "CairoBackend.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <BoundedCache.h>
#include <ShapeSpans.h>
#include <Utf8.h>

namespace kit {

namespace {

// cairo keeps coordinates in 24.8 fixed point; far beyond this it wraps or fails.
constexpr double kCairoLimit = 1 << 20;

bool WithinCairoRange(std::initializer_list<double> values)
{
	for (double value : values) {
		if (!std::isfinite(value) || std::fabs(value) > kCairoLimit)
			return false;
	}
	return true;
}

// Our coordinate c is the centre of a pixel, which in cairo's space is c + 0.5.
constexpr double kPixelCentre = 0.5;

std::mutex sFontMutex;

cairo_font_face_t* FontFace(const FontSpec& font)
{
	static std::map<std::pair<std::string, std::string>, cairo_font_face_t*> faces;
	std::lock_guard<std::mutex> lock(sFontMutex);
	const std::pair<std::string, std::string> key(font.family, font.style);
	auto found = faces.find(key);
	if (found != faces.end())
		return found->second;
	FcPattern* request = FcPatternCreate();
	FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family.c_str()));
	FcPatternAddString(request, FC_STYLE, reinterpret_cast<const FcChar8*>(font.style.c_str()));
	FcConfigSubstitute(nullptr, request, FcMatchPattern);
	FcDefaultSubstitute(request);
	FcResult result;
	FcPattern* match = FcFontMatch(nullptr, request, &result);
	FcPatternDestroy(request);
	cairo_font_face_t* face = match != nullptr
		? cairo_ft_font_face_create_for_pattern(match)
		: cairo_toy_font_face_create(font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
			CAIRO_FONT_WEIGHT_NORMAL);
	if (match != nullptr)
		FcPatternDestroy(match);
	faces[key] = face;
	return face;
}

// Unhinted metrics, so that a text's width scales with its size and is the same everywhere.
void UseFont(cairo_t* context, const FontSpec& font)
{
	cairo_set_font_face(context, FontFace(font));
	cairo_set_font_size(context, std::isfinite(font.size) && font.size > 0 ? font.size : 0.0);
	static cairo_font_options_t* const options = [] {
		cairo_font_options_t* made = cairo_font_options_create();
		cairo_font_options_set_antialias(made, CAIRO_ANTIALIAS_GRAY);
		cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
		cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
		return made;
	}();
	cairo_set_font_options(context, options);
}

// A key holding every byte of a text, its font and the numbers given, each part led by its
// length, so that calls that differ in anything never share one. Built in a buffer of the
// thread's own, so a lookup that finds its key allocates nothing.
const std::string& TextKey(const FontSpec& font, const char* text,
	std::initializer_list<double> numbers)
{
	thread_local std::string key;
	key.clear();
	auto append = [](const void* bytes, size_t size) {
		key.append(static_cast<const char*>(bytes), size);
	};
	auto appendText = [&](const char* part, size_t size) {
		append(&size, sizeof size);
		append(part, size);
	};
	appendText(font.family.data(), font.family.size());
	appendText(font.style.data(), font.style.size());
	append(&font.size, sizeof font.size);
	appendText(text, std::strlen(text));
	for (double number : numbers)
		append(&number, sizeof number);
	return key;
}

constexpr size_t kMostTexts = 1024;

using GlyphRun = std::shared_ptr<const std::vector<cairo_glyph_t>>;

// The glyphs cairo_show_text would place for a text from the context's current point: laid
// out by the same call, from the same point, so showing them draws the very same pixels.
GlyphRun LayOut(cairo_t* context, const char* text, const FontSpec& font)
{
	static BoundedCache<GlyphRun> runs(kMostTexts);
	double x, y;
	cairo_get_current_point(context, &x, &y);
	const std::string& key = TextKey(font, text, {x, y});
	if (std::optional<GlyphRun> known = runs.Find(key))
		return *known;
	const std::string valid = ValidUtf8(text);
	cairo_glyph_t* glyphs = nullptr;
	int count = 0;
	const cairo_status_t status = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(context),
		x, y, valid.c_str(), int(valid.size()), &glyphs, &count, nullptr, nullptr, nullptr);
	auto run = std::make_shared<std::vector<cairo_glyph_t>>();
	if (status == CAIRO_STATUS_SUCCESS && count > 0)
		run->assign(glyphs, glyphs + count);
	cairo_glyph_free(glyphs);
	runs.Insert(key, run);
	return run;
}

void SetSource(cairo_t* context, rgb_color color)
{
	cairo_set_source_rgb(context, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

// Shapes take the high colour where the pattern's bit is set and the low colour elsewhere.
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
			const bool high = (paint.fill.data[y] & (0x80 >> x)) != 0;
			data[y * stride + x] = Painter::PixelValue(high ? paint.high : paint.low);
		}
	}
	cairo_surface_mark_dirty(tile);
	cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
	cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
	cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
	cairo_set_source(context, source);
	cairo_pattern_destroy(source);
	cairo_surface_destroy(tile);
}

cairo_t* ClippedContext(cairo_surface_t* surface, const PixelRect& clip)
{
	cairo_t* context = cairo_create(surface);
	cairo_rectangle(context, clip.left, clip.top, clip.Width(), clip.Height());
	cairo_clip(context);
	return context;
}

// A paint of one colour, high or low; patterns are left to cairo.
bool SolidColor(const Paint& paint, rgb_color* color)
{
	if (paint.fill == B_SOLID_HIGH)
		*color = paint.high;
	else if (paint.fill == B_SOLID_LOW)
		*color = paint.low;
	else
		return false;
	return true;
}

constexpr size_t kMostShapes = 64;
// Larger shapes are left to cairo each time rather than looked through.
constexpr int64 kMostShapePixels = int64(8192) * 8192;

// Built in a buffer of the thread's own, so a lookup that finds its key allocates nothing.
const std::string& ShapeKey(std::initializer_list<double> numbers, const PixelRect& clip,
	uint32 value)
{
	thread_local std::string key;
	key.clear();
	for (double number : numbers)
		key.append(reinterpret_cast<const char*>(&number), sizeof number);
	key.append(reinterpret_cast<const char*>(&clip), sizeof clip);
	key.append(reinterpret_cast<const char*>(&value), sizeof value);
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

void CairoBackend::Ellipse(double left, double top, double right, double bottom, double penSize,
	bool fill, const Paint& paint, const PixelRect& clip)
{
	if (clip.IsEmpty() || !WithinCairoRange({left, top, right, bottom, penSize}))
		return;
	rgb_color color;
	if (SolidColor(paint, &color)
		&& PaintKnownEllipse(left, top, right, bottom, penSize, fill, color, clip))
		return;
	DrawEllipse(left, top, right, bottom, penSize, fill, paint, clip);
}

void CairoBackend::DrawEllipse(double left, double top, double right, double bottom,
	double penSize, bool fill, const Paint& paint, const PixelRect& clip)
{
	cairo_t* context = ClippedContext(fSurface, clip);
	cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
	SetPaint(context, paint);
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
	cairo_destroy(context);
	cairo_surface_mark_dirty(fSurface);
}

// The pages draw the same ellipses frame after frame. The second time one comes, cairo draws it
// once more to show which pixels it covers; from then on those are painted, without cairo.
bool CairoBackend::PaintKnownEllipse(double left, double top, double right, double bottom,
	double penSize, bool fill, rgb_color color, const PixelRect& clip)
{
	static BoundedCache<std::shared_ptr<const SpanList>> known(kMostShapes);
	static BoundedCache<bool> seen(kMostShapes);
	const uint32 value = Painter::PixelValue(color);
	const std::string& key = ShapeKey({left, top, right, bottom, penSize, fill ? 1.0 : 0.0}, clip,
		value);
	if (std::optional<std::shared_ptr<const SpanList>> spans = known.Find(key)) {
		if (*spans == nullptr)
			return false;
		PaintSpans(fPixels, **spans, value);
		return true;
	}
	if (!seen.Find(key)) {
		seen.Insert(key, true);
		return false;
	}
	const PixelRect area = EllipseArea(left, top, right, bottom, fill ? 0 : penSize).Intersect(clip);
	std::shared_ptr<const SpanList> spans;
	if (area.IsEmpty())
		spans = std::make_shared<SpanList>();
	else if (int64(area.Width()) * area.Height() <= kMostShapePixels)
		spans = FindSpans(fPixels, area, clip, value, [&](const PixelRect& strip) {
			DrawEllipse(left, top, right, bottom, penSize, fill, Paint{color, color, B_SOLID_HIGH},
				strip);
		});
	known.Insert(key, spans);
	if (spans == nullptr)
		return false;
	PaintSpans(fPixels, *spans, value);
	return true;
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

double CairoBackend::DrawString(const char* text, double x, double y, const FontSpec& font,
	rgb_color color, const PixelRect& clip)
{
	const double advance = MeasureString(text, font);
	if (clip.IsEmpty() || !WithinCairoRange({x, y, double(font.size)}))
		return advance;
	cairo_t* context = ClippedContext(fSurface, clip);
	UseFont(context, font);
	SetSource(context, color);
	cairo_move_to(context, x + kPixelCentre, y + kPixelCentre);
	const GlyphRun run = LayOut(context, text, font);
	if (!run->empty())
		cairo_show_glyphs(context, run->data(), int(run->size()));
	cairo_destroy(context);
	cairo_surface_mark_dirty(fSurface);
	return advance;
}

namespace {

// Measuring draws nothing, so one scratch surface serves every thread.
cairo_surface_t* MeasuringSurface()
{
	static cairo_surface_t* const scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
	return scratch;
}

}  // namespace

void PrepareFont(const FontSpec& font)
{
	cairo_t* context = cairo_create(MeasuringSurface());
	UseFont(context, font);
	cairo_text_extents_t extents;
	cairo_text_extents(context, "0123456789 x", &extents);
	cairo_destroy(context);
}

double MeasureString(const char* text, const FontSpec& font)
{
	if (text == nullptr || *text == '\0' || !(font.size > 0) || !std::isfinite(font.size))
		return 0;
	static BoundedCache<double> advances(kMostTexts);
	const std::string& key = TextKey(font, text, {});
	if (std::optional<double> known = advances.Find(key))
		return *known;
	cairo_t* context = cairo_create(MeasuringSurface());
	UseFont(context, font);
	const std::string valid = ValidUtf8(text);
	cairo_text_extents_t extents;
	cairo_text_extents(context, valid.c_str(), &extents);
	cairo_destroy(context);
	advances.Insert(key, extents.x_advance);
	return extents.x_advance;
}

}  // namespace kit
