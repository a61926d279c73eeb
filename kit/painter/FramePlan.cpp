// SPDX-License-Identifier: MIT
#include "FramePlan.h"

#include <algorithm>
#include <cstring>

#include <PendingFills.h>

namespace kit {

namespace {

// A pixel no opaque fill leaves: the columns of a row that nothing crosses.
constexpr uint32 kUntouched = 0;

bool IsOpaque(uint32 value)
{
	return (value >> 24) == 0xff;
}

}  // namespace

bool FramePlan::LayOut(const PendingFills& frame)
{
	fPieces.clear();
	fShapes.clear();
	fPatternPixels.clear();
	fPatterns.clear();
	if (!CollectFills(frame))
		return false;
	CollectEdges(frame);
	LayBands(frame);
	return true;
}

// The solid fills come first, the shapes after them; anything else is no frame for a plan.
bool FramePlan::CollectFills(const PendingFills& frame)
{
	fSolids.clear();
	for (size_t index = 0; index < frame.fFills.size(); index++) {
		const PendingFills::Fill& fill = frame.fFills[index];
		if (fill.hidden)
			continue;
		if (!IsOpaque(fill.value) || fill.rows != nullptr || fill.text)
			return false;
		if (fill.spans) {
			fShapes.push_back(Shape{fill.value, fill.spans});
			continue;
		}
		if (!fShapes.empty())
			return false;
		fSolids.push_back(uint32(index));
	}
	return !fSolids.empty() || !fShapes.empty();
}

// Counted out by row, in the order made, as PendingFills does.
void FramePlan::CollectEdges(const PendingFills& frame)
{
	fEdges.clear();
	if (fSolids.empty())
		return;
	int32 first = frame.fFills[fSolids.front()].area.top;
	int32 last = frame.fFills[fSolids.front()].area.bottom;
	for (uint32 index : fSolids) {
		first = std::min(first, frame.fFills[index].area.top);
		last = std::max(last, frame.fFills[index].area.bottom);
	}
	fEdgesFrom.assign(size_t(last - first + 3), 0);
	for (uint32 index : fSolids) {
		const PixelRect& area = frame.fFills[index].area;
		fEdgesFrom[size_t(area.top - first) + 1]++;
		fEdgesFrom[size_t(area.bottom + 1 - first) + 1]++;
	}
	for (size_t row = 1; row < fEdgesFrom.size(); row++)
		fEdgesFrom[row] += fEdgesFrom[row - 1];
	fEdges.resize(fSolids.size() * 2);
	for (uint32 index : fSolids) {
		const PixelRect& area = frame.fFills[index].area;
		fEdges[fEdgesFrom[size_t(area.top - first)]++] = Edge{area.top, index, true};
		fEdges[fEdgesFrom[size_t(area.bottom + 1 - first)]++] = Edge{area.bottom + 1, index, false};
	}
}

// Between two rows where fills start or stop, the same fills cross every row: one band.
void FramePlan::LayBands(const PendingFills& frame)
{
	fCrossing.clear();
	for (size_t index = 0; index < fEdges.size();) {
		const int32 row = fEdges[index].row;
		fStarting.clear();
		fEnding.clear();
		for (; index < fEdges.size() && fEdges[index].row == row; index++)
			(fEdges[index].starts ? fStarting : fEnding).push_back(fEdges[index].fill);
		// Both in the order made, as fCrossing is.
		fCrossing.erase(std::remove_if(fCrossing.begin(), fCrossing.end(),
			[this](uint32 fill) { return std::binary_search(fEnding.begin(), fEnding.end(), fill); }),
			fCrossing.end());
		const size_t kept = fCrossing.size();
		fCrossing.insert(fCrossing.end(), fStarting.begin(), fStarting.end());
		std::inplace_merge(fCrossing.begin(), fCrossing.begin() + kept, fCrossing.end());
		if (index < fEdges.size() && !fCrossing.empty())
			LayBand(frame, row, fEdges[index].row - 1);
	}
}

// The last fill across the band's whole width hides those before it; when it is the last of
// all, the band is one colour.
void FramePlan::LayBand(const PendingFills& frame, int32 top, int32 bottom)
{
	int32 left = frame.fFills[fCrossing.front()].area.left;
	int32 right = frame.fFills[fCrossing.front()].area.right;
	for (uint32 index : fCrossing) {
		left = std::min(left, frame.fFills[index].area.left);
		right = std::max(right, frame.fFills[index].area.right);
	}
	size_t from = 0;
	for (size_t at = fCrossing.size(); at-- > 0;) {
		const PixelRect& area = frame.fFills[fCrossing[at]].area;
		if (area.left <= left && area.right >= right) {
			from = at;
			break;
		}
	}
	const PendingFills::Fill& base = frame.fFills[fCrossing[from]];
	const bool covering = base.area.left <= left && base.area.right >= right;
	if (covering && from + 1 == fCrossing.size()) {
		fPieces.push_back(Piece{PixelRect{left, top, right, bottom}, base.value, kNoPattern});
		return;
	}
	fRow.assign(size_t(right - left + 1), kUntouched);
	for (size_t at = from; at < fCrossing.size(); at++) {
		const PendingFills::Fill& fill = frame.fFills[fCrossing[at]];
		std::fill(fRow.begin() + (fill.area.left - left), fRow.begin() + (fill.area.right - left + 1),
			fill.value);
	}
	LayRow(left, top, bottom);
}

// The row's columns that fills cross, in runs: one colour each, or a pattern.
void FramePlan::LayRow(int32 left, int32 top, int32 bottom)
{
	const int32 width = int32(fRow.size());
	for (int32 start = 0; start < width;) {
		if (fRow[size_t(start)] == kUntouched) {
			start++;
			continue;
		}
		int32 end = start;
		bool oneColour = true;
		while (end + 1 < width && fRow[size_t(end) + 1] != kUntouched) {
			end++;
			oneColour = oneColour && fRow[size_t(end)] == fRow[size_t(start)];
		}
		const PixelRect area{left + start, top, left + end, bottom};
		if (oneColour)
			fPieces.push_back(Piece{area, fRow[size_t(start)], kNoPattern});
		else
			fPieces.push_back(Piece{area, 0, PatternOf(fRow.data() + start, end - start + 1)});
		start = end + 1;
	}
}

// A grid's rows between its horizontal lines are alike: one pattern for all of them.
int32 FramePlan::PatternOf(const uint32* pixels, int32 width)
{
	for (int32 pattern = 0; pattern < CountPatterns(); pattern++) {
		if (PatternWidth(pattern) == width
			&& std::memcmp(Pattern(pattern), pixels, size_t(width) * 4) == 0)
			return pattern;
	}
	fPatterns.push_back(PatternRun{fPatternPixels.size(), width});
	fPatternPixels.insert(fPatternPixels.end(), pixels, pixels + width);
	return CountPatterns() - 1;
}

}  // namespace kit
