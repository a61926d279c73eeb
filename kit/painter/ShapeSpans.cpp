// SPDX-License-Identifier: MIT
#include "ShapeSpans.h"

#include <PixelRuns.h>

namespace kit {

namespace {

// Reaching an edge of the area where the clip goes on means the shape may go on too.
bool TouchesOpenEdge(const PixelSpan& span, const PixelRect& area, const PixelRect& clip)
{
	return (span.left == area.left && area.left > clip.left)
		|| (span.right == area.right && area.right < clip.right)
		|| (span.y == area.top && area.top > clip.top)
		|| (span.y == area.bottom && area.bottom < clip.bottom);
}

bool IsSet(const uint32* row, int32 x)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
	return (row[x / 32] >> (31 - x % 32)) & 1u;
#else
	return (row[x / 32] >> (x % 32)) & 1u;
#endif
}

// The spans of one row of the mask, the empty words passed over whole.
void CollectRow(const uint32* row, int32 width, int32 y, int32 left, SpanList* spans)
{
	for (int32 x = 0; x < width;) {
		if (x % 32 == 0 && row[x / 32] == 0) {
			x += 32;
			continue;
		}
		if (!IsSet(row, x)) {
			x++;
			continue;
		}
		const int32 start = x;
		while (x < width && IsSet(row, x))
			x++;
		spans->push_back(PixelSpan{y, left + start, left + x - 1});
	}
}

}  // namespace

std::shared_ptr<const SpanList> SpansOfMask(const uint32* mask, size_t wordsPerRow,
	const PixelRect& area, const PixelRect& clip)
{
	auto spans = std::make_shared<SpanList>();
	for (int32 y = area.top; y <= area.bottom; y++) {
		CollectRow(mask + size_t(y - area.top) * wordsPerRow, area.Width(), y, area.left,
			spans.get());
	}
	for (const PixelSpan& span : *spans) {
		if (TouchesOpenEdge(span, area, clip))
			return nullptr;
	}
	return spans;
}

}  // namespace kit
