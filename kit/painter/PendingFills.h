// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <ShapeSpans.h>
#include <Surface.h>
#include <TextCoverage.h>

namespace kit {

// Opaque solid fills, and what else is laid over pixels (bitmaps, shapes, texts), not yet
// written. Rows that the same solid fills cross end alike, so each run of such rows is worked
// out once, on its first row, in the order the fills were made, and copied to the others: every
// pixel ends as if each fill had been written at once, but a view's clear and what the view
// paints over it are written once, not once each, and a page of one-pixel vertical lines costs
// a copy of one row, not a pass over memory a line. Rows that anything else crosses are written
// one by one, everything in its turn, while the row is in the cache; where only shapes come
// after the solid fills, the fills' rows are written as above and the shapes' few pixels over
// them. A large fill or bitmap that a later fill covers whole is never written at all.
class PendingFills {
public:
	bool IsEmpty() const { return fFills.empty(); }
	// So many fills that sorting out which cross which rows would cost more than it saves.
	bool IsFull() const;

	void Add(const PixelRect& area, uint32 value);
	// Pixels of a bitmap (see BlendPixelRun) blended over area: rows[0] is its row landing on
	// area's top, one row pointer for each of area's rows, and column the pixel of each row that
	// lands on area's left. The rows and their pixels are read when written, so they must stay
	// as they are until then.
	void AddBlend(const PixelRect& area, const uint32* const* rows, int32 column);
	// The pixels of a shape, all inside area, in value.
	void AddSpans(const PixelRect& area, std::shared_ptr<const SpanList> spans, uint32 value);
	// A text laid in color (0xffRRGGBB) over the pixels of area, all inside its coverage's box.
	void AddText(const PixelRect& area, std::shared_ptr<const TextCoverage> text, uint32 color);
	// Forgets the large fills that a fill of this area, written next, hides whole.
	void DropCoveredBy(const PixelRect& area);

	// Whether a solid fill covers all of bounds: the frame then owes nothing to the pixels that
	// were there before it.
	bool Covers(const PixelRect& bounds) const;
	bool HasBitmaps() const;
	// Whether both hold the same fills made in the same order, which write the same pixels over
	// anything. Shapes and texts are shared and never change, so the same one is the same
	// pixels; a bitmap is named by its rows, and only the caller knows whether their pixels
	// changed.
	bool SameAs(const PendingFills& other) const;
	// What other holds, to be compared with later; not its working space.
	void CopyFrom(const PendingFills& other);
	// Keeps only what lands inside clip.
	void ClipTo(const PixelRect& clip);
	// Where its fills lie, all of them inside.
	const PixelRect& Bounds() const { return fBounds; }
	// Lets go of what it holds, unwritten.
	void Forget();

	void WriteInto(Surface& surface);

private:
	friend class FramePlan;

	// A solid fill of area in value, unless it is one of the others.
	struct Fill {
		PixelRect area;
		uint32 value = 0;
		bool hidden = false;
		const uint32* const* rows = nullptr;  // a bitmap's rows from area's top
		int32 column = 0;  // the pixel of each of them on area's left
		std::shared_ptr<const SpanList> spans;
		std::shared_ptr<const TextCoverage> text;

		bool Solid() const { return rows == nullptr && !spans && !text; }
		void WriteRow(uint32* row, int32 y) const;
		bool operator==(const Fill& other) const = default;
	};
	// Where a fill starts or stops crossing rows.
	struct Edge {
		int32 row;
		uint32 fill;
		bool starts;
	};

	// Working space of one stripe of rows being written, kept so that a frame allocates
	// nothing.
	struct Stripe {
		std::vector<uint32> crossing;  // the fills crossing the current rows, in the order made
		std::vector<uint32> shown;  // those of them that a later one does not cover
		std::vector<uint32> starting;
		std::vector<uint32> ending;
		std::vector<uint32> merged;  // the crossing ones as they become, put together
		std::vector<PixelRect> covered;  // the columns they cover, as disjoint spans
		std::vector<uint32> row;  // where a row is put together before it is streamed out
		std::vector<uint32> shapes;  // shapes over the fills of the current rows
	};
	// What the stripes of one write share.
	struct Write {
		PendingFills* fills;
		Surface* surface;
		bool stream;
	};

	void CollectEdges();
	static void WriteStripe(void* write, int32 top, int32 bottom, size_t index);
	void WriteStripe(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
		bool stream) const;
	size_t StartCrossing(Stripe& stripe, int32 top) const;
	void UpdateCrossing(Stripe& stripe, size_t first, size_t end) const;
	void WriteRows(Surface& surface, Stripe& stripe, int32 top, int32 bottom, bool stream) const;
	static void RepeatSpan(Surface& surface, const uint32* first, const PixelRect& span, int32 top,
		int32 bottom, bool stream);
	void WriteSolidRows(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
		bool stream) const;
	void WriteEachRow(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
		bool stream) const;
	void CollectShown(Stripe& stripe) const;
	bool WorthWritingEachRow(const Stripe& stripe) const;
	void CollectCovered(Stripe& stripe) const;

	// A solid fill, to be made something else by the caller.
	Fill& Push(const PixelRect& area, uint32 value);

	std::vector<Fill> fFills;
	// The fills worth looking for something that hides them: only these are ever dropped.
	std::vector<size_t> fLarge;
	PixelRect fBounds;

	// Working space of WriteInto, kept so that a frame allocates nothing.
	std::vector<Edge> fEdges;
	// For each row from the bounds' top, where its edges start in fEdges (while they are
	// counted out, where the next one goes).
	std::vector<uint32> fEdgesFrom;
	std::vector<Stripe> fStripes;
};

}  // namespace kit
