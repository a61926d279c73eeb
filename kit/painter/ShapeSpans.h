// SPDX-License-Identifier: MIT
#pragma once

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

// The pixels an aliased shape covers in area, read from a mask of one bit a pixel that holds
// area's rows (bit x % 32 of word x / 32 is pixel area.left + x, as cairo's A1 format lays
// them out on a little-endian machine; bit 31 - x % 32 on a big-endian one). Null if the shape reaches area's edge where clip does not end
// (area might not hold it whole).
std::shared_ptr<const SpanList> SpansOfMask(const uint32* mask, size_t wordsPerRow,
	const PixelRect& area, const PixelRect& clip);

}  // namespace kit
