// SPDX-License-Identifier: MIT
#include "ShapeSpans.h"

#include <algorithm>
#include <cstring>

#include <PixelRuns.h>

namespace kit {

namespace {

// The rows drawn at a time: a stand-in this large, and a copy of what it hides, at most.
constexpr int64 kStripBytes = 2 * 1024 * 1024;

// Reaching an edge of the area where the clip goes on means the shape may go on too.
bool TouchesOpenEdge(const PixelSpan& span, const PixelRect& area, const PixelRect& clip)
{
	return (span.left == area.left && area.left > clip.left)
		|| (span.right == area.right && area.right < clip.right)
		|| (span.y == area.top && area.top > clip.top)
		|| (span.y == area.bottom && area.bottom < clip.bottom);
}

// The spans of one row, where it differs from the stand-in; false if one pixel is not value.
bool CollectRow(const uint32* row, int32 y, const PixelRect& area, uint32 standIn, uint32 value,
	SpanList* spans)
{
	for (int32 x = area.left; x <= area.right;) {
		if (row[x] == standIn) {
			x++;
			continue;
		}
		const int32 start = x;
		for (; x <= area.right && row[x] != standIn; x++) {
			if (row[x] != value)
				return false;
		}
		spans->push_back(PixelSpan{y, start, x - 1});
	}
	return true;
}

}  // namespace

std::shared_ptr<const SpanList> FindSpans(Surface& surface, const PixelRect& area,
	const PixelRect& clip, uint32 value, const std::function<void(const PixelRect&)>& draw)
{
	// Every bit differs from value, the unused top byte too, so no covered pixel looks untouched.
	const uint32 standIn = ~value;
	const size_t width = size_t(area.Width());
	const int32 stripRows = int32(std::clamp<int64>(kStripBytes / int64(width * 4), 1, area.Height()));
	std::vector<uint32> hidden(width * size_t(stripRows));
	auto spans = std::make_shared<SpanList>();
	bool usable = true;
	for (int32 top = area.top; top <= area.bottom && usable; top += stripRows) {
		const int32 bottom = std::min(top + stripRows - 1, area.bottom);
		for (int32 y = top; y <= bottom; y++) {
			uint32* row = surface.Row(y) + area.left;
			std::memcpy(hidden.data() + size_t(y - top) * width, row, width * 4);
			FillPixelRun(row, width, standIn);
		}
		draw(PixelRect{area.left, top, area.right, bottom});
		for (int32 y = top; y <= bottom && usable; y++)
			usable = CollectRow(surface.Row(y), y, area, standIn, value, spans.get());
		for (int32 y = top; y <= bottom; y++) {
			std::memcpy(surface.Row(y) + area.left, hidden.data() + size_t(y - top) * width,
				width * 4);
		}
	}
	if (!usable)
		return nullptr;
	for (const PixelSpan& span : *spans) {
		if (TouchesOpenEdge(span, area, clip))
			return nullptr;
	}
	return spans;
}

void PaintSpans(Surface& surface, const SpanList& spans, uint32 value)
{
	for (const PixelSpan& span : spans) {
		uint32* row = surface.Row(span.y);
		if (span.left == span.right)
			row[span.left] = value;
		else
			FillPixelRun(row + span.left, size_t(span.right - span.left + 1), value);
	}
}

}  // namespace kit
