// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <ShapeSpans.h>
#include <Surface.h>

namespace kit {

class PendingFills;

// A frame held back in PendingFills, laid out for a window system that draws it itself: pieces
// of rows that end alike, each in one colour or a row of pixels repeated down it, and then the
// shapes' pixels over them. Only a frame of opaque solid fills with shapes after them is laid
// out so; its pieces and shapes, drawn in turn, give the pixels that WriteInto would write, and
// leave every other pixel as it was.
class FramePlan {
public:
	// Columns across rows: all value, or, where pattern is not kNoPattern, every row of them the
	// pattern's pixels.
	struct Piece {
		PixelRect area;
		uint32 value = 0;
		int32 pattern = -1;
	};
	struct Shape {
		uint32 value = 0;
		std::shared_ptr<const SpanList> spans;
	};
	static constexpr int32 kNoPattern = -1;

	// False, laying nothing out, where the frame holds anything else (a bitmap, a text, a solid
	// fill over a shape, a colour that is not opaque) or nothing.
	bool LayOut(const PendingFills& frame);

	// In no order: no two share a pixel.
	const std::vector<Piece>& Pieces() const { return fPieces; }
	// In the order drawn, over the pieces.
	const std::vector<Shape>& Shapes() const { return fShapes; }
	// A row of pixels that pieces repeat, as wide as they are. Pieces whose rows are the same
	// share one.
	const uint32* Pattern(int32 pattern) const
	{
		return fPatternPixels.data() + fPatterns[size_t(pattern)].start;
	}
	int32 PatternWidth(int32 pattern) const { return fPatterns[size_t(pattern)].width; }
	int32 CountPatterns() const { return int32(fPatterns.size()); }

private:
	struct PatternRun {
		size_t start;  // in fPatternPixels
		int32 width;
	};
	struct Edge {
		int32 row;
		uint32 fill;
		bool starts;
	};

	bool CollectFills(const PendingFills& frame);
	void CollectEdges(const PendingFills& frame);
	void LayBands(const PendingFills& frame);
	void LayBand(const PendingFills& frame, int32 top, int32 bottom);
	void LayRow(int32 left, int32 top, int32 bottom);
	int32 PatternOf(const uint32* pixels, int32 width);

	std::vector<Piece> fPieces;
	std::vector<Shape> fShapes;
	std::vector<uint32> fPatternPixels;  // the patterns one after another
	std::vector<PatternRun> fPatterns;

	// Working space, kept so that a frame allocates little.
	std::vector<uint32> fSolids;  // the solid fills shown, in the order made
	std::vector<Edge> fEdges;
	std::vector<uint32> fEdgesFrom;
	std::vector<uint32> fCrossing;
	std::vector<uint32> fStarting;
	std::vector<uint32> fEnding;
	std::vector<uint32> fRow;
};

}  // namespace kit
