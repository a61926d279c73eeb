// SPDX-License-Identifier: MIT
#include "Image.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <png.h>

namespace pictures {

// Holds a picture as one run of bytes, three to a pixel and row after row without padding, and
// saves it through libpng. FillRect paints through SetPixel, and WritePng passes rows straight
// from the same buffer. A negative side becomes 0, which gives an empty picture that WritePng
// refuses.
Image::Image(int width, int height, Rgb background)
	:
	fWidth(std::max(width, 0)),
	fHeight(std::max(height, 0)),
	fBytes(size_t(fWidth) * size_t(fHeight) * 3)
{
	FillRect(0, 0, fWidth, fHeight, background);
}

void Image::SetPixel(int x, int y, Rgb colour)
{
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return;
	// The sides are widened to size_t before multiplying, so a large picture cannot overflow int.
	// Pixel (2, 1) at width 10 starts at byte 36.
	uint8_t* pixel = &fBytes[(size_t(y) * size_t(fWidth) + size_t(x)) * 3];
	pixel[0] = colour.red;
	pixel[1] = colour.green;
	pixel[2] = colour.blue;
}

// Unlike SetPixel this checks no bounds; the caller must pass a pixel inside the picture.
Rgb Image::PixelAt(int x, int y) const
{
	const uint8_t* pixel = &fBytes[(size_t(y) * size_t(fWidth) + size_t(x)) * 3];
	return Rgb{pixel[0], pixel[1], pixel[2]};
}

void Image::FillRect(int left, int top, int right, int bottom, Rgb colour)
{
	for (int y = std::max(top, 0); y < std::min(bottom, fHeight); y++)
		for (int x = std::max(left, 0); x < std::min(right, fWidth); x++)
			SetPixel(x, y, colour);
}

bool Image::WritePng(const char* path) const
{
	if (fWidth == 0 || fHeight == 0)
		return false;
	// Closes the file on each return below.
	std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
	if (!file)
		return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	// One test covers both failures, as info is also null when png is.
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		return false;
	}
	// libpng reports errors by jumping back here.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		return false;
	}
	png_init_io(png, file.get());
	png_set_IHDR(png, info, png_uint_32(fWidth), png_uint_32(fHeight), 8, PNG_COLOR_TYPE_RGB,
		PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	// No time or text chunks, so the same picture always gives the same bytes.
	png_set_compression_level(png, 9);
	png_write_info(png, info);
	for (int y = 0; y < fHeight; y++)
		png_write_row(png, &fBytes[size_t(y) * size_t(fWidth) * 3]);
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	// Output may still sit in the stdio buffer, so a full disk can show up only at this flush.
	return std::fflush(file.get()) == 0;
}

}  // namespace pictures
