// SPDX-License-Identifier: MIT
#include "Bitmap.h"

#include <cmath>
#include <new>

#include <Painter.h>

BBitmap::~BBitmap()
{
	kit::WriteHeldBitmaps();
}

void* BBitmap::Bits()
{
	return Pixels();
}

uint32* BBitmap::Pixels()
{
	kit::WriteHeldBitmaps();
	return fPixels.data();
}

bool BBitmap::SizeIsSane(int64 width, int64 height)
{
	return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
		&& width * height <= kMaxPixels;
}

BBitmap::BBitmap(BRect bounds, color_space space)
	: fBounds(bounds),
	  fSpace(space)
{
	if (space != B_RGBA32 && space != B_RGB32)
		return;
	const double width = std::floor(double(bounds.Width())) + 1;
	const double height = std::floor(double(bounds.Height())) + 1;
	if (!(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide))
		return;
	if (!SizeIsSane(int64(width), int64(height)))
		return;
	try {
		fPixels.assign(size_t(width) * size_t(height), 0);
	} catch (const std::bad_alloc&) {
		// A picture file of a few bytes may claim the largest size; when the memory is not
		// there (an address-space limit, say), the bitmap is invalid rather than the end.
		return;
	}
	fWidth = int32(width);
	fBounds = BRect(bounds.left, bounds.top, bounds.left + float(width - 1), bounds.top + float(height - 1));
}
