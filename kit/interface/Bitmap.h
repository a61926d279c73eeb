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

	status_t InitCheck() const { return fPixels.empty() ? B_NO_INIT : B_OK; }
	bool IsValid() const { return !fPixels.empty(); }
	BRect Bounds() const { return fBounds; }
	color_space ColorSpace() const { return fSpace; }
	int32 BytesPerRow() const { return fWidth * 4; }
	int32 BitsLength() const { return static_cast<int32>(fPixels.size() * 4); }
	// A bitmap drawn may still be read by the window drawing it: the pixels are handed out
	// for writing only once that is done.
	void* Bits();
	const uint32* Pixels() const { return fPixels.data(); }
	uint32* Pixels();

	static bool SizeIsSane(int64 width, int64 height);

private:
	BRect fBounds;
	color_space fSpace;
	int32 fWidth = 0;
	std::vector<uint32> fPixels;
};
