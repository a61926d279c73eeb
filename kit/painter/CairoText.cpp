// SPDX-License-Identifier: MIT
#include "CairoText.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <BoundedCache.h>
#include <CairoContext.h>
#include <TextCoverage.h>
#include <Utf8.h>

namespace kit {

namespace {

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

using SharedCoverage = std::shared_ptr<const TextCoverage>;

// A text's coverage is kept if it is whole and small; the card's texts take a few KiB in all.
constexpr size_t kMostCoverages = 256;
constexpr size_t kLargestKeptCoverage = 64 * 1024;

SharedCoverage CoverageOf(cairo_t* context, const GlyphRun& run, const PixelRect& clip)
{
	std::vector<PlacedGlyph> glyphs;
	glyphs.reserve(run->size());
	for (const cairo_glyph_t& glyph : *run)
		glyphs.push_back(PlacedGlyph{glyph.index, glyph.x, glyph.y});
	return std::make_shared<const TextCoverage>(cairo_get_scaled_font(context), glyphs, clip);
}

}  // namespace

SharedCoverage CoverageOfText(const char* text, double x, double y, const FontSpec& font,
	cairo_surface_t* surface, const PixelRect& clip)
{
	static BoundedCache<SharedCoverage> coverages(kMostCoverages);
	// A text met before needs no cairo context at all.
	if (std::optional<SharedCoverage> known = coverages.Find(TextKey(font, text, {x, y})))
		return *known;
	cairo_t* context = ClippedContext(surface, clip);
	cairo_move_to(context, x, y);
	UseFont(context, font);
	const GlyphRun run = LayOut(context, text, font);
	SharedCoverage coverage;
	if (!run->empty())
		coverage = CoverageOf(context, run, clip);
	cairo_destroy(context);
	if (!coverage)
		return nullptr;
	// One the clip cut holds only what that clip let through.
	if (!coverage->Cut() && coverage->Bytes() <= kLargestKeptCoverage)
		coverages.Insert(TextKey(font, text, {x, y}), coverage);
	return coverage;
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
