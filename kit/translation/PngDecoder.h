// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>

#include <Bitmap.h>

namespace kit {

// Turns a PNG stream of any colour type, bit depth and interlacing into a B_RGBA32 bitmap.
class PngDecoder {
public:
	// The most pixels a picture may have: 4 Mi, 16 MiB decoded. Pictures are shown 1:1, so
	// none can show more than a screen, and the largest screen the program has pictures for
	// is 1600 x 1200 (1.8 Mi pixels); this is room for a whole 2560 x 1600 screen.
	static constexpr int64 kMaxPixels = 4ll * 1024 * 1024;
	// The longest header, palette or transparency chunk handed to libpng; a longer one
	// refuses the picture. Every other chunk but the pixel data is read past and never kept
	// or inflated, whatever its length (PngChunkStream), so it costs no memory at all.
	static constexpr size_t kMaxChunkBytes = 1024 * 1024;

	// Null unless the stream holds one complete, valid PNG picture, up to its end chunk,
	// within byteLimit bytes, kMaxPixels and the bitmap limits; the header is checked
	// before anything is allocated for the pixels.
	static std::unique_ptr<BBitmap> Decode(std::FILE* stream, int64 byteLimit);
};

}  // namespace kit
