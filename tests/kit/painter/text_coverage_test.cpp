// SPDX-License-Identifier: MIT
// Text laid from its coverage must be, pixel for pixel, the text cairo_show_glyphs draws: over
// a background of many greys, for runs whose glyphs overlap (cairo sums them first) and runs
// whose glyphs only touch (cairo lays one after the other), whole and cut by a clip.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include <TextCoverage.h>

namespace {

struct Case {
	const char* text;
	double size;
	double x;
	double y;
	kit::PixelRect clip;
};

constexpr kit::PixelRect kWhole{0, 0, 399, 79};

const Case kCases[] = {
	{"Brightness/Contrast", 12, 10.5, 30.5, kWhole},
	{"1600x1200 Pixels, 32 bit Color", 12, 3.25, 50.75, kWhole},
	{"Plavora", 26, 40.5, 45.5, kWhole},
	{"AVAWAV Ty fij ffi rn", 26, 2.4, 60.1, kWhole},
	{"illlj.:;,iiij", 9, 100.7, 20.3, kWhole},
	{"AVAWAV Ty fij ffi rn", 26, 2.4, 60.1, {30, 40, 120, 55}},
	{"Brightness/Contrast", 12, 10.5, 30.5, {0, 0, 50, 79}},
	{"cut off the surface", 12, -30.5, 5.5, kWhole},
	{"Geometry Color Focus Resolution Moire Readability", 12, 0.5, 20.5, kWhole},
	{"Jumping Sound Media Screen About Quit Cool", 12, 0.5, 40.5, kWhole},
	{"Geometry", 12, 100.568359, 30.5, kWhole},
	{"Brightness/Contrast", 12, 10.817383, 50.5, kWhole},
	{"Convergence", 12, 200.945801, 70.5, kWhole},
	// Glyphs whose boxes do not overlap, yet that share pixels, which cairo lays over twice.
	{"fa", 9, 20, 40.5, kWhole},
	{"fl", 9, 120, 60.5, kWhole},
};

kit::Surface Background()
{
	kit::Surface surface;
	surface.Resize(kWhole.Width(), kWhole.Height());
	for (int32 y = 0; y < surface.height; y++) {
		for (int32 x = 0; x < surface.width; x++) {
			const uint32 grey = uint32(x * 7 + y * 13) & 0xff;
			surface.Row(y)[x] = 0xff000000u | (grey << 16) | ((255 - grey) << 8) | (grey / 2);
		}
	}
	return surface;
}

cairo_surface_t* Over(kit::Surface& surface)
{
	return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(
		surface.pixels.data()), CAIRO_FORMAT_ARGB32, surface.width, surface.height,
		surface.width * 4);
}

cairo_t* TextContext(cairo_surface_t* target, double size)
{
	cairo_t* context = cairo_create(target);
	cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
		CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(context, size);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	cairo_set_font_options(context, options);
	cairo_font_options_destroy(options);
	return context;
}

std::vector<cairo_glyph_t> GlyphsOf(cairo_t* context, const Case& testCase)
{
	cairo_glyph_t* glyphs = nullptr;
	int count = 0;
	cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(context), testCase.x, testCase.y,
		testCase.text, -1, &glyphs, &count, nullptr, nullptr, nullptr);
	std::vector<cairo_glyph_t> run(glyphs, glyphs + count);
	cairo_glyph_free(glyphs);
	return run;
}

// A font of cairo's own making, not FreeType's, so that cairo draws its glyphs: each a box
// from 0.015 to 0.51 of the size, advancing 0.45 for 'o', 0.5 for 't' and 0.8 for the others.
cairo_status_t RenderBoxGlyph(cairo_scaled_font_t*, unsigned long glyph, cairo_t* context,
	cairo_text_extents_t* extents)
{
	cairo_rectangle(context, 0.015, -0.7, 0.51 - 0.015, 0.8);
	cairo_fill(context);
	extents->x_advance = glyph == 'o' ? 0.45 : glyph == 't' ? 0.5 : 0.8;
	return CAIRO_STATUS_SUCCESS;
}

cairo_status_t BoxGlyphIndex(cairo_scaled_font_t*, unsigned long unicode, unsigned long* glyph)
{
	*glyph = unicode;
	return CAIRO_STATUS_SUCCESS;
}

void UseBoxFont(cairo_t* context)
{
	static cairo_font_face_t* const face = [] {
		cairo_font_face_t* made = cairo_user_font_face_create();
		cairo_user_font_face_set_render_glyph_func(made, RenderBoxGlyph);
		cairo_user_font_face_set_unicode_to_glyph_func(made, BoxGlyphIndex);
		return made;
	}();
	cairo_set_font_face(context, face);
}

void ExpectLaidAsCairoShows(const Case& testCase, bool boxFont)
{
	constexpr uint32 kColor = 0xff20c0f0u;
	{
		SCOPED_TRACE(std::string(testCase.text) + " at size " + std::to_string(testCase.size));
		kit::Surface byCairo = Background();
		kit::Surface laid = Background();

		cairo_surface_t* target = Over(byCairo);
		cairo_t* context = TextContext(target, testCase.size);
		if (boxFont)
			UseBoxFont(context);
		const std::vector<cairo_glyph_t> run = GlyphsOf(context, testCase);
		ASSERT_FALSE(run.empty());
		const kit::PixelRect& clip = testCase.clip;
		cairo_rectangle(context, clip.left, clip.top, clip.Width(), clip.Height());
		cairo_clip(context);
		cairo_set_source_rgb(context, 0x20 / 255.0, 0xc0 / 255.0, 0xf0 / 255.0);
		cairo_show_glyphs(context, run.data(), int(run.size()));
		cairo_surface_flush(target);

		std::vector<kit::PlacedGlyph> placed;
		for (const cairo_glyph_t& glyph : run)
			placed.push_back(kit::PlacedGlyph{glyph.index, glyph.x, glyph.y});
		const kit::TextCoverage coverage(cairo_get_scaled_font(context), placed, clip);
		coverage.LayOver(laid, clip, kColor);
		cairo_destroy(context);
		cairo_surface_destroy(target);

		int differing = 0;
		for (size_t index = 0; index < laid.pixels.size(); index++)
			differing += laid.pixels[index] != byCairo.pixels[index];
		EXPECT_EQ(differing, 0);
		EXPECT_FALSE(laid.pixels == Background().pixels) << "nothing was drawn";
	}
}

TEST(TextCoverageTest, LaysTheVeryPixelsCairoShowsGlyphsDraws)
{
	for (const Case& testCase : kCases)
		ExpectLaidAsCairoShows(testCase, false);
}

// Glyphs that FreeType does not render are drawn by cairo one by one and laid the same way.
TEST(TextCoverageTest, GlyphsOfAnotherFontAreLaidAsCairoShowsThemToo)
{
	const Case kBoxCases[] = {
		{"ooooo", 20, 10.5, 40.5, kWhole},
		{"ttttt", 20, 10.5, 40.5, kWhole},
		{"ttttt", 17, 3.3, 30.8, kWhole},
		{"abcde", 20, 10.5, 40.5, kWhole},
		{"tttoo", 17, 3.3, 30.8, {20, 0, 45, 79}},
	};
	for (const Case& testCase : kBoxCases)
		ExpectLaidAsCairoShows(testCase, true);
}

}  // namespace
