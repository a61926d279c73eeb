// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <Surface.h>

typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct FT_FaceRec_* FT_Face;

namespace kit {

struct PlacedGlyph {
	unsigned long index;
	double x;
	double y;
};

// How much of each pixel a text covers, from the glyph images FreeType renders as cairo does, and
// how that is laid over a surface in a solid colour: pixel for pixel what cairo_show_glyphs draws
// there, without the table of glyph images that cairo keeps for good once it has composited one.
//
// cairo sums the glyphs' coverage first, where their boxes overlap, and lays the sum over the
// surface once; otherwise it lays each glyph over the surface in turn. Both are kept here: the
// pixels covered once, with their coverage, and those two glyphs or more cover in turn.
class TextCoverage {
public:
	// The glyphs in the font, inside clip (the surface's pixels).
	TextCoverage(cairo_scaled_font_t* font, const std::vector<PlacedGlyph>& glyphs,
		const PixelRect& clip);

	// Whether the clip left part of the text out.
	bool Cut() const { return fCut; }
	size_t Bytes() const;
	// The pixels the text may cover.
	const PixelRect& Box() const { return fBox; }
	// Lays the text over the pixels of surface inside clip, in color (0xffRRGGBB).
	void LayOver(Surface& surface, const PixelRect& clip, uint32 color) const;
	// The same over row y of the box, from column left to right inclusive (inside the box);
	// row holds the surface's row, from its first column.
	void LayRow(uint32* row, int32 y, int32 left, int32 right, uint32 color) const;

private:
	struct Layered {
		int32 x;
		int32 y;
		std::vector<uint8> coverages;  // in the glyphs' order
	};

	bool Overlap(cairo_scaled_font_t* font, const std::vector<PlacedGlyph>& glyphs,
		std::vector<PixelRect>* inked) const;
	bool AddRendered(FT_Face face, const PlacedGlyph& glyph, bool summed,
		std::vector<int32>* layeredAt);
	void AddDrawn(cairo_scaled_font_t* font, const PlacedGlyph& glyph, const PixelRect& area,
		bool summed, std::vector<int32>* layeredAt);
	void AddCoverage(const uint8* data, int stride, const PixelRect& landed, bool summed,
		std::vector<int32>* layeredAt);

	PixelRect fBox;
	std::vector<uint8> fOnce;  // row after row over fBox; 0 where a pixel is layered
	std::vector<Layered> fLayered;  // in the order of their rows
	bool fCut = false;
};

}  // namespace kit
