// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <GraphicsDefs.h>
#include <Rect.h>

// A picture in memory: 32-bit pixels, 0xAARRGGBB, not premultiplied, rows top to bottom.
class BBitmap {
public:
	// The largest bitmap the kit makes: 16384 pixels on a side, 64 M pixels in all.
	static constexpr int32 kMaxSide = 16384;
	static constexpr int64 kMaxPixels = 64ll * 1024 * 1024;

	// B_RGBA32 or B_RGB32; a bounds beyond the limits, or another space, gives an invalid bitmap.
	BBitmap(BRect bounds, color_space space);

	~BBitmap();

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	status_t InitCheck() const { return fRows.empty() ? B_NO_INIT : B_OK; }
	bool IsValid() const { return !fRows.empty(); }
	BRect Bounds() const { return fBounds; }
	color_space ColorSpace() const { return fSpace; }
	int32 BytesPerRow() const { return fWidth * 4; }
	int32 BitsLength() const { return static_cast<int32>(int64(fWidth) * int32(fRows.size()) * 4); }
	// A bitmap drawn may still be read by the window drawing it: the pixels are handed out
	// for writing only once that is done. They are the whole picture, row after row. Ask for
	// them again for each change: a window that draws the bitmap as it did before takes it to
	// show the same pixels unless they were asked for since.
	void* Bits();
	uint32* Pixels();
	// For reading: one pointer a row, good until the pixels are handed out for writing.
	const uint32* const* Rows() const { return fRows.data(); }

	// A row that repeats the one above it is kept once, for a picture that is only drawn from
	// now on: a test pattern's bands and steps then cost a row each. The whole picture is laid
	// out again when its pixels are handed out for writing.
	void ShareRepeatedRows();

	static bool SizeIsSane(int64 width, int64 height);

private:
	void PointRowsAtWhole();
	void LayOutWhole();

	BRect fBounds;
	color_space fSpace;
	int32 fWidth = 0;
	// The whole picture, or with rows shared only those that differ from the row above.
	std::vector<uint32> fPixels;
	std::vector<const uint32*> fRows;
	bool fShared = false;
};
