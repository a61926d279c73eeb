// SPDX-License-Identifier: MIT
#include "Bitmap.h"

#include <algorithm>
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
	if (fShared)
		LayOutWhole();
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
		fRows.resize(size_t(height));
	} catch (const std::bad_alloc&) {
		// A picture file of a few bytes may claim the largest size; when the memory is not
		// there (an address-space limit, say), the bitmap is invalid rather than the end.
		fPixels = {};
		fRows = {};
		return;
	}
	fWidth = int32(width);
	fBounds = BRect(bounds.left, bounds.top, bounds.left + float(width - 1), bounds.top + float(height - 1));
	PointRowsAtWhole();
}

void BBitmap::PointRowsAtWhole()
{
	for (size_t y = 0; y < fRows.size(); y++)
		fRows[y] = fPixels.data() + y * size_t(fWidth);
}

void BBitmap::ShareRepeatedRows()
{
	if (fShared || fRows.empty())
		return;
	kit::WriteHeldBitmaps();
	const size_t width = size_t(fWidth);
	std::vector<int32> sources(fRows.size());
	int32 kept = 0;
	for (size_t y = 0; y < fRows.size(); y++) {
		const bool repeats = y > 0 && std::equal(fRows[y], fRows[y] + width, fRows[y - 1]);
		sources[y] = repeats ? kept - 1 : kept++;
	}
	// Worth the copy it makes when it keeps at most three rows of every four.
	if (int64(kept) * 4 > int64(fRows.size()) * 3)
		return;
	std::vector<uint32> distinct;
	try {
		distinct.resize(size_t(kept) * width);
	} catch (const std::bad_alloc&) {
		return;
	}
	for (size_t y = 0; y < fRows.size(); y++) {
		if (y == 0 || sources[y] != sources[y - 1])
			std::copy_n(fRows[y], width, distinct.data() + size_t(sources[y]) * width);
	}
	fPixels.swap(distinct);
	for (size_t y = 0; y < fRows.size(); y++)
		fRows[y] = fPixels.data() + size_t(sources[y]) * width;
	fShared = true;
}

// Every row in a place of its own again, for whoever writes them.
void BBitmap::LayOutWhole()
{
	const size_t width = size_t(fWidth);
	std::vector<uint32> whole(fRows.size() * width);
	for (size_t y = 0; y < fRows.size(); y++)
		std::copy_n(fRows[y], width, whole.data() + y * width);
	fPixels.swap(whole);
	PointRowsAtWhole();
	fShared = false;
}
