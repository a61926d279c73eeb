#pragma once

#include <vector>

#include <Surface.h>

namespace kit {

// Opaque solid fills not yet written. They are written band of rows by band of rows, each band
// in the order the fills were made, so every pixel ends as if each fill had been written at
// once; but a view's clear and what the view paints over it cost one pass over memory, not
// one each, and a frame of one-pixel vertical lines is not one pass a line. A large fill that a
// later one covers whole is never written at all.
class PendingFills {
public:
	bool IsEmpty() const { return fFills.empty(); }
	// So many fills that finding those that cross a band would cost more than it saves.
	bool IsFull() const;

	void Add(const PixelRect& area, uint32 value);
	// Forgets the large fills that a fill of this area, written next, hides whole.
	void DropCoveredBy(const PixelRect& area);

	void WriteInto(Surface& surface);

private:
	struct Fill {
		PixelRect area;
		uint32 value;
		bool hidden;
	};

	void WriteBand(Surface& surface, int32 top, int32 bottom) const;

	std::vector<Fill> fFills;
	// The fills worth looking for something that hides them: only these are ever dropped.
	std::vector<size_t> fLarge;
	PixelRect fBounds;
};

}  // namespace kit
