// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <Surface.h>

namespace kit {

// A run of pixels in one row, edges inclusive.
struct PixelSpan {
	int32 y;
	int32 left;
	int32 right;
};

using SpanList = std::vector<PixelSpan>;

// The pixels an aliased shape covers in area, found by letting draw paint it, clipped to each
// strip of rows it is given, over a stand-in for what the surface holds there, which is put
// back after. Null if the shape paints a covered pixel in anything but value (it would blend),
// or reaches area's edge where clip does not end (area might not hold it whole).
std::shared_ptr<const SpanList> FindSpans(Surface& surface, const PixelRect& area,
	const PixelRect& clip, uint32 value, const std::function<void(const PixelRect&)>& draw);

void PaintSpans(Surface& surface, const SpanList& spans, uint32 value);

}  // namespace kit
