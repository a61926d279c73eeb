// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace pictures {

struct Rgb {
	uint8_t red;
	uint8_t green;
	uint8_t blue;
};

// An opaque picture, 8 bits a channel, rows top to bottom.
class Image {
public:
	Image(int width, int height, Rgb background);

	int Width() const { return fWidth; }
	int Height() const { return fHeight; }

	void SetPixel(int x, int y, Rgb colour);
	Rgb PixelAt(int x, int y) const;
	// Columns left to right - 1 and rows top to bottom - 1, clipped to the picture.
	void FillRect(int left, int top, int right, int bottom, Rgb colour);

	// Writes an 8-bit RGB PNG without alpha; false when the file cannot be written.
	bool WritePng(const char* path) const;

private:
	int fWidth;
	int fHeight;
	std::vector<uint8_t> fBytes;
};

}  // namespace pictures
