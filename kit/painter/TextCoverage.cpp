// SPDX-License-Identifier: MIT
#include "TextCoverage.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Room around a glyph's inked box for its rounding to whole pixels.
constexpr int32 kMargin = 2;
// A pixel that no more than one glyph has covered yet.
constexpr int32 kNotLayered = -1;

// cairo's 24.8 fixed point, and its rounding of a glyph's position to a whole pixel.
int64 Fixed(double value)
{
	return int64(std::floor(value * 256 + 0.5));
}

int64 RoundedPosition(double value)
{
	return int64(std::floor(value + 0.5));
}

// pixman's product of two 8-bit values, rounded as it rounds.
uint32 Multiply(uint32 a, uint32 b)
{
	const uint32 t = a * b + 0x80;
	return (t + (t >> 8)) >> 8;
}

// A solid opaque colour laid over a pixel through coverage, as pixman lays it.
uint32 Over(uint32 color, uint32 coverage, uint32 pixel)
{
	if (coverage == 0xff)
		return color;
	const uint32 keep = 0xff - coverage;
	uint32 result = 0;
	for (int shift = 0; shift < 32; shift += 8) {
		const uint32 laid = Multiply((color >> shift) & 0xff, coverage);
		const uint32 under = Multiply((pixel >> shift) & 0xff, keep);
		result |= std::min<uint32>(laid + under, 0xff) << shift;
	}
	return result;
}

}  // namespace

TextCoverage::TextCoverage(cairo_scaled_font_t* font, const std::vector<PlacedGlyph>& glyphs,
	const PixelRect& clip)
{
	std::vector<PixelRect> inked;
	const bool summed = Overlap(font, glyphs, &inked);
	PixelRect all;
	for (const PixelRect& area : inked)
		all = all.Union(area);
	fBox = all.Intersect(clip);
	fCut = !(fBox == all);
	if (fBox.IsEmpty()) {
		fBox = PixelRect{};
		return;
	}
	fOnce.assign(size_t(fBox.Width()) * fBox.Height(), 0);
	std::vector<int32> layeredAt(fOnce.size(), kNotLayered);
	for (size_t index = 0; index < glyphs.size(); index++) {
		if (inked[index].Intersect(fBox).IsEmpty())
			continue;
		// cairo draws with the face unlocked: it locks the face itself.
		FT_Face face = cairo_ft_scaled_font_lock_face(font);
		const bool rendered = face != nullptr && AddRendered(face, glyphs[index], summed, &layeredAt);
		if (face != nullptr)
			cairo_ft_scaled_font_unlock_face(font);
		if (!rendered)
			AddDrawn(font, glyphs[index], inked[index].Intersect(fBox), summed, &layeredAt);
	}
	std::stable_sort(fLayered.begin(), fLayered.end(),
		[](const Layered& a, const Layered& b) { return a.y < b.y; });
}

// The glyph as cairo renders it for these font options (grey levels, no hinting): FreeType's
// outline rendered on its own, its top-left pixel placed from the rounded pen position. Drawn
// by cairo, even one glyph at a time, it would have cairo build its glyph table.
bool TextCoverage::AddRendered(FT_Face face, const PlacedGlyph& glyph, bool summed,
	std::vector<int32>* layeredAt)
{
	if (FT_Load_Glyph(face, FT_UInt(glyph.index), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
		return false;
	const FT_GlyphSlot slot = face->glyph;
	if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
		return false;
	if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
		return false;
	const FT_Bitmap& bitmap = slot->bitmap;
	if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256)
		return false;
	const int32 left = int32(RoundedPosition(glyph.x)) + slot->bitmap_left;
	const int32 top = int32(RoundedPosition(glyph.y)) - slot->bitmap_top;
	const PixelRect landed{left, top, left + int32(bitmap.width) - 1, top + int32(bitmap.rows) - 1};
	AddCoverage(bitmap.buffer, bitmap.pitch, landed, summed, layeredAt);
	return true;
}

// Any other glyph is drawn by cairo on its own, over area.
void TextCoverage::AddDrawn(cairo_scaled_font_t* font, const PlacedGlyph& placed,
	const PixelRect& area, bool summed, std::vector<int32>* layeredAt)
{
	cairo_surface_t* scratch =
		cairo_image_surface_create(CAIRO_FORMAT_A8, area.Width(), area.Height());
	cairo_t* context = cairo_create(scratch);
	cairo_set_scaled_font(context, font);
	cairo_set_operator(context, CAIRO_OPERATOR_ADD);
	cairo_set_source_rgb(context, 1, 1, 1);
	// Whole pixels: cairo rounds each glyph as floor(x + 0.5), the same after the shift.
	cairo_glyph_t glyph{placed.index, placed.x - area.left, placed.y - area.top};
	cairo_show_glyphs(context, &glyph, 1);
	cairo_destroy(context);
	cairo_surface_flush(scratch);
	AddCoverage(cairo_image_surface_get_data(scratch), cairo_image_surface_get_stride(scratch),
		area, summed, layeredAt);
	cairo_surface_destroy(scratch);
}

// Whether cairo would sum the glyphs' coverage first: when a glyph's box, placed on whole
// pixels, reaches into the box of those before it. Also the pixels each glyph may ink.
bool TextCoverage::Overlap(cairo_scaled_font_t* font, const std::vector<PlacedGlyph>& glyphs,
	std::vector<PixelRect>* inked) const
{
	bool overlap = false;
	bool any = false;
	int64 left = 0, top = 0, right = 0, bottom = 0;
	for (const PlacedGlyph& placed : glyphs) {
		cairo_glyph_t glyph{placed.index, 0, 0};
		cairo_text_extents_t extents;
		cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
		const int64 x = RoundedPosition(placed.x) * 256;
		const int64 y = RoundedPosition(placed.y) * 256;
		const int64 x1 = x + Fixed(extents.x_bearing);
		const int64 x2 = x + Fixed(extents.x_bearing + extents.width);
		const int64 y1 = y + Fixed(extents.y_bearing);
		const int64 y2 = y + Fixed(extents.y_bearing + extents.height);
		if (any && !overlap && x1 != x2 && y1 != y2)
			overlap = x2 > left && x1 < right && y2 > top && y1 < bottom;
		left = any ? std::min(left, x1) : x1;
		right = any ? std::max(right, x2) : x2;
		top = any ? std::min(top, y1) : y1;
		bottom = any ? std::max(bottom, y2) : y2;
		any = true;
		const bool blank = !(extents.width > 0 && extents.height > 0);
		inked->push_back(blank ? PixelRect{}
			: PixelRect{int32(std::floor(x1 / 256.0)) - kMargin, int32(std::floor(y1 / 256.0)) - kMargin,
				int32(std::ceil(x2 / 256.0)) + kMargin, int32(std::ceil(y2 / 256.0)) + kMargin});
	}
	return overlap;
}

// One glyph's coverage, rows of stride bytes landing on landed, added to what is there. Laid
// in turn, a pixel with coverage in fOnce has had one glyph, and one in layeredAt two or more.
void TextCoverage::AddCoverage(const uint8* data, int stride, const PixelRect& landed,
	bool summed, std::vector<int32>* layeredAt)
{
	const PixelRect area = landed.Intersect(fBox);
	if (area.IsEmpty())
		return;
	const int32 width = fBox.Width();
	for (int32 y = area.top; y <= area.bottom; y++) {
		const uint8* row = data + int64(y - landed.top) * stride - landed.left;
		for (int32 x = area.left; x <= area.right; x++) {
			const uint32 coverage = row[x];
			if (coverage == 0)
				continue;
			const size_t at = size_t(y - fBox.top) * width + (x - fBox.left);
			int32& layered = (*layeredAt)[at];
			if (layered != kNotLayered) {
				fLayered[size_t(layered)].coverages.push_back(uint8(coverage));
			} else if (summed || fOnce[at] == 0) {
				fOnce[at] = uint8(std::min<uint32>(fOnce[at] + coverage, 0xff));
			} else {
				layered = int32(fLayered.size());
				fLayered.push_back(Layered{x, y, {fOnce[at], uint8(coverage)}});
				fOnce[at] = 0;
			}
		}
	}
}

size_t TextCoverage::Bytes() const
{
	size_t bytes = sizeof *this + fOnce.size();
	for (const Layered& layered : fLayered)
		bytes += sizeof layered + layered.coverages.size();
	return bytes;
}

void TextCoverage::LayOver(Surface& surface, const PixelRect& clip, uint32 color) const
{
	const PixelRect shown = fBox.Intersect(clip).Intersect(surface.Bounds());
	if (shown.IsEmpty())
		return;
	for (int32 y = shown.top; y <= shown.bottom; y++)
		LayRow(surface.Row(y), y, shown.left, shown.right, color);
}

void TextCoverage::LayRow(uint32* row, int32 y, int32 left, int32 right, uint32 color) const
{
	const uint8* coverage = fOnce.data() + size_t(y - fBox.top) * fBox.Width() - fBox.left;
	for (int32 x = left; x <= right; x++) {
		if (coverage[x] != 0)
			row[x] = Over(color, coverage[x], row[x]);
	}
	auto layered = std::lower_bound(fLayered.begin(), fLayered.end(), y,
		[](const Layered& layered, int32 row) { return layered.y < row; });
	for (; layered != fLayered.end() && layered->y == y; ++layered) {
		if (layered->x < left || layered->x > right)
			continue;
		uint32& pixel = row[layered->x];
		for (uint8 each : layered->coverages)
			pixel = Over(color, each, pixel);
	}
}

}  // namespace kit
