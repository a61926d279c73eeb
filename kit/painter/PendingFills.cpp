// SPDX-License-Identifier: MIT
#include "PendingFills.h"

#include <algorithm>

#include <PixelRuns.h>

namespace kit {

namespace {

constexpr size_t kMostFills = 4096;
constexpr size_t kMostFillsWrittenEachRow = 64;
// Beyond this many fills across the same rows, looking for those hidden costs more than it saves.
constexpr size_t kMostFillsCompared = 64;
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

bool SpansWholeRows(const Surface& surface, const PixelRect& area)
{
	return area.left == 0 && area.right == surface.width - 1;
}

void FillSpan(uint32* row, const PixelRect& area, uint32 value, bool stream)
{
	if (area.left == area.right)
		row[area.left] = value;
	else if (stream)
		StreamPixelRun(row + area.left, size_t(area.Width()), value);
	else
		FillPixelRun(row + area.left, size_t(area.Width()), value);
}

}  // namespace

bool PendingFills::IsFull() const
{
	return fFills.size() >= kMostFills;
}

void PendingFills::Add(const PixelRect& area, uint32 value)
{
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
	const bool stream = WorthStreaming(PixelCount(fBounds) * 4);
	CollectEdges();
	fCrossing.clear();
	for (size_t index = 0; index < fEdges.size();) {
		const int32 top = fEdges[index].row;
		size_t end = index;
		while (end < fEdges.size() && fEdges[end].row == top)
			end++;
		UpdateCrossing(index, end);
		index = end;
		if (index < fEdges.size() && !fCrossing.empty())
			WriteRows(surface, top, fEdges[index].row - 1, stream);
	}
	if (stream)
		FinishStreaming();
	fFills.clear();
	fLarge.clear();
	fBounds = PixelRect{};
}

void PendingFills::CollectEdges()
{
	fEdges.clear();
	for (size_t index = 0; index < fFills.size(); index++) {
		const Fill& fill = fFills[index];
		if (fill.hidden)
			continue;
		fEdges.push_back(Edge{fill.area.top, uint32(index), true});
		fEdges.push_back(Edge{fill.area.bottom + 1, uint32(index), false});
	}
	std::sort(fEdges.begin(), fEdges.end(), [](const Edge& a, const Edge& b) {
		return a.row != b.row ? a.row < b.row : a.fill < b.fill;
	});
}

// The edges from first to end share a row; the fills that stop there leave the crossing ones
// and those that start join them, all at once, so that a thousand lines ending on one row cost
// one pass over the list, not a thousand.
void PendingFills::UpdateCrossing(size_t first, size_t end)
{
	fStarting.clear();
	fEnding.clear();
	for (size_t index = first; index < end; index++)
		(fEdges[index].starts ? fStarting : fEnding).push_back(fEdges[index].fill);
	if (!fEnding.empty()) {
		fCrossing.erase(std::remove_if(fCrossing.begin(), fCrossing.end(),
			[this](uint32 fill) {
				return std::binary_search(fEnding.begin(), fEnding.end(), fill);
			}),
			fCrossing.end());
	}
	const size_t kept = fCrossing.size();
	fCrossing.insert(fCrossing.end(), fStarting.begin(), fStarting.end());
	std::inplace_merge(fCrossing.begin(), fCrossing.begin() + kept, fCrossing.end());
}

// The rows from top to bottom are crossed by the same fills, so they end alike: the first is
// worked out and copied to the others where the fills cover them.
void PendingFills::WriteRows(Surface& surface, int32 top, int32 bottom, bool stream)
{
	CollectShown();
	if (fShown.size() == 1) {
		const Fill& fill = fFills[fShown.front()];
		if (SpansWholeRows(surface, fill.area)) {
			// Rows that follow each other in memory: one run.
			const PixelRect run{0, 0, int32(int64(surface.width) * (bottom - top + 1)) - 1, 0};
			FillSpan(surface.Row(top), run, fill.value, stream);
			return;
		}
		for (int32 y = top; y <= bottom; y++)
			FillSpan(surface.Row(y), fill.area, fill.value, stream);
		return;
	}
	if (!stream && WorthWritingEachRow()) {
		for (int32 y = top; y <= bottom; y++) {
			for (uint32 index : fShown)
				FillSpan(surface.Row(y), fFills[index].area, fFills[index].value, false);
		}
		return;
	}
	uint32* first = surface.Row(top);
	for (uint32 index : fShown)
		FillSpan(first, fFills[index].area, fFills[index].value, false);
	if (top == bottom)
		return;
	CollectCovered();
	for (const PixelRect& span : fCovered)
		RepeatSpan(surface, first, span, top + 1, bottom, stream);
}

// A row whose pixels repeat every one or two, as a grating of one-pixel lines does, is written
// as a fill of that pair; any other is copied.
void PendingFills::RepeatSpan(Surface& surface, const uint32* first, const PixelRect& span,
	int32 top, int32 bottom, bool stream)
{
	const size_t width = size_t(span.Width());
	const uint32* source = first + span.left;
	bool pairs = width >= 2;
	for (size_t x = 2; x < width && pairs; x++)
		pairs = source[x] == source[x - 2];
	// Whole rows of an even width keep the pair's order from one row into the next.
	if (pairs && SpansWholeRows(surface, span) && width % 2 == 0) {
		const size_t count = width * size_t(bottom - top + 1);
		if (stream)
			StreamPixelPairs(surface.Row(top), count, source[0], source[1]);
		else
			FillPixelPairs(surface.Row(top), count, source[0], source[1]);
		return;
	}
	for (int32 y = top; y <= bottom; y++) {
		uint32* row = surface.Row(y) + span.left;
		if (pairs && stream)
			StreamPixelPairs(row, width, source[0], source[1]);
		else if (pairs)
			FillPixelPairs(row, width, source[0], source[1]);
		else if (stream)
			StreamPixelCopy(row, source, width);
		else
			CopyPixelRun(row, source, width);
	}
}

// Every fill crossing these rows crosses all of them, so one whose columns a later one covers
// shows nowhere in them: a line across a clear leaves nothing of the clear on its row.
void PendingFills::CollectShown()
{
	fShown.clear();
	if (fCrossing.size() > kMostFillsCompared) {
		fShown = fCrossing;
		return;
	}
	for (size_t index = 0; index < fCrossing.size(); index++) {
		const PixelRect& area = fFills[fCrossing[index]].area;
		bool hidden = false;
		for (size_t later = index + 1; later < fCrossing.size() && !hidden; later++) {
			const PixelRect& over = fFills[fCrossing[later]].area;
			hidden = over.left <= area.left && over.right >= area.right;
		}
		if (!hidden)
			fShown.push_back(fCrossing[index]);
	}
}

// A few fills that hardly overlap, such as a clear and a grid's lines across it, are cheaper
// to write row by row, each row staying in the cache while its lines land on it, than to copy.
bool PendingFills::WorthWritingEachRow() const
{
	if (fShown.size() > kMostFillsWrittenEachRow)
		return false;
	int64 written = 0;
	int32 left = fFills[fShown.front()].area.left, right = fFills[fShown.front()].area.right;
	for (uint32 index : fShown) {
		const PixelRect& area = fFills[index].area;
		written += area.Width();
		left = std::min(left, area.left);
		right = std::max(right, area.right);
	}
	return written * 4 <= int64(right - left + 1) * 5;
}

void PendingFills::CollectCovered()
{
	fCovered.clear();
	for (uint32 index : fShown)
		fCovered.push_back(fFills[index].area);
	std::sort(fCovered.begin(), fCovered.end(),
		[](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
	size_t merged = 0;
	for (size_t index = 1; index < fCovered.size(); index++) {
		if (fCovered[index].left <= fCovered[merged].right + 1)
			fCovered[merged].right = std::max(fCovered[merged].right, fCovered[index].right);
		else
			fCovered[++merged] = fCovered[index];
	}
	fCovered.resize(merged + 1);
}

}  // namespace kit
