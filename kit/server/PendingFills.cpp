/*
 * Queues solid fills and writes them into a surface one band of rows at a time. Add hides the
 * older large fills that the new one covers, then appends it and widens the bounds; WriteInto
 * walks those bounds band by band and empties the queue. fLarge holds indexes into fFills, so
 * fills are marked hidden rather than erased, and both lists are cleared together. Areas include
 * their right and bottom edges and must lie within the surface, as rows are written unchecked.
 */
#include "PendingFills.h"

#include <algorithm>

namespace kit {

namespace {

// A band of rows this many bytes long stays in a core's own cache while its fills are written.
constexpr int64 kBandBytes = 256 * 1024;
constexpr int32 kMostBandRows = 64;
constexpr size_t kMostFills = 4096;
// Smaller fills cost less to write than to look for what covers them.
constexpr int64 kLargeFillPixels = 65536;

PixelRect Union(const PixelRect& a, const PixelRect& b)
{
	if (a.IsEmpty())
		return b;
	return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
		std::max(a.bottom, b.bottom)};
}

int64 PixelCount(const PixelRect& area)
{
	return int64(area.Width()) * area.Height();
}

int32 BandRows(int32 surfaceWidth)
{
	// At 1920 pixels a row takes 7680 bytes, giving bands of 34 rows; at 800 the 81 that would fit
	// are cut to 64. The lower limits prevent a division by zero and keep WriteInto's loop
	// advancing.
	const int64 rowBytes = std::max<int64>(int64(surfaceWidth) * 4, 1);
	return int32(std::clamp<int64>(kBandBytes / rowBytes, 1, kMostBandRows));
}

void FillRows(Surface& surface, const PixelRect& area, int32 top, int32 bottom, uint32 value)
{
	if (area.left == area.right) {
		for (int32 y = top; y <= bottom; y++)
			surface.Row(y)[area.left] = value;
		return;
	}
	for (int32 y = top; y <= bottom; y++) {
		uint32* row = surface.Row(y);
		std::fill(row + area.left, row + area.right + 1, value);
	}
}

}  // namespace

bool PendingFills::IsFull() const
{
	return fFills.size() >= kMostFills;
}

void PendingFills::Add(const PixelRect& area, uint32 value)
{
	// Must come before the push, or a large fill would find itself in fLarge and be hidden by its
	// own area.
	DropCoveredBy(area);
	if (PixelCount(area) >= kLargeFillPixels)
		fLarge.push_back(fFills.size());
	fFills.push_back(Fill{area, value, false});
	fBounds = Union(fBounds, area);
}

void PendingFills::DropCoveredBy(const PixelRect& area)
{
	for (size_t index : fLarge) {
		Fill& fill = fFills[index];
		if (!fill.hidden && area.Contains(fill.area))
			fill.hidden = true;
	}
}

void PendingFills::WriteInto(Surface& surface)
{
	if (IsEmpty())
		return;
	const int32 bandRows = BandRows(surface.width);
	for (int32 top = fBounds.top; top <= fBounds.bottom; top += bandRows)
		WriteBand(surface, top, std::min(top + bandRows - 1, fBounds.bottom));
	fFills.clear();
	fLarge.clear();
	fBounds = PixelRect{};
}

void PendingFills::WriteBand(Surface& surface, int32 top, int32 bottom) const
{
	for (const Fill& fill : fFills) {
		if (fill.hidden)
			continue;
		if (fill.area.bottom < top || fill.area.top > bottom)
			continue;
		// Only the rows shared with the band are written: a fill of rows 10 to 50 gives rows 34 to
		// 50 to the band 34 to 67.
		const int32 from = std::max(top, fill.area.top);
		FillRows(surface, fill.area, from, std::min(bottom, fill.area.bottom), fill.value);
	}
}

}  // namespace kit
