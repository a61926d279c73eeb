// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <vector>

#include <SupportDefs.h>

namespace kit {

// A rectangle of whole pixels, edges inclusive.
struct PixelRect {
	int32 left = 0;
	int32 top = 0;
	int32 right = -1;
	int32 bottom = -1;

	bool IsEmpty() const { return left > right || top > bottom; }
	int32 Width() const { return right - left + 1; }
	int32 Height() const { return bottom - top + 1; }
	PixelRect Intersect(const PixelRect& other) const
	{
		return PixelRect{std::max(left, other.left), std::max(top, other.top),
			std::min(right, other.right), std::min(bottom, other.bottom)};
	}
	// The smallest rectangle holding both; an empty one adds nothing.
	PixelRect Union(const PixelRect& other) const
	{
		if (IsEmpty())
			return other;
		if (other.IsEmpty())
			return *this;
		return PixelRect{std::min(left, other.left), std::min(top, other.top),
			std::max(right, other.right), std::max(bottom, other.bottom)};
	}
	bool Contains(const PixelRect& other) const
	{
		return other.left >= left && other.right <= right && other.top >= top
			&& other.bottom <= bottom;
	}
	bool operator==(const PixelRect& other) const = default;
};

// 32-bit pixels, 0xAARRGGBB in native order (cairo's and SDL's ARGB8888), row after row.
struct Surface {
	int32 width = 0;
	int32 height = 0;
	std::vector<uint32> pixels;

	void Resize(int32 newWidth, int32 newHeight, uint32 fill = 0xff000000u)
	{
		width = std::max<int32>(newWidth, 0);
		height = std::max<int32>(newHeight, 0);
		pixels.assign(static_cast<size_t>(width) * height, fill);
	}
	uint32* Row(int32 y) { return pixels.data() + static_cast<size_t>(y) * width; }
	const uint32* Row(int32 y) const { return pixels.data() + static_cast<size_t>(y) * width; }
	uint32 At(int32 x, int32 y) const { return Row(y)[x]; }
	PixelRect Bounds() const { return PixelRect{0, 0, width - 1, height - 1}; }
};

}  // namespace kit
