#pragma once

#include <cstdio>
#include <memory>

#include <Bitmap.h>

namespace kit {

// Turns a PNG stream of any colour type, bit depth and interlacing into a B_RGBA32 bitmap.
class PngDecoder {
public:
	// Null unless the stream holds one complete, valid PNG picture, up to its end chunk,
	// within byteLimit bytes and within the bitmap limits; the size is checked before
	// anything is allocated for the pixels.
	static std::unique_ptr<BBitmap> Decode(std::FILE* stream, int64 byteLimit);
};

}  // namespace kit
