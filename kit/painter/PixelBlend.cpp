// SPDX-License-Identifier: MIT
#include "PixelBlend.h"

#include <cstring>

namespace kit {

namespace {

// How many pixels from the first are opaque, at most count; eight at a time while they are.
size_t OpaqueRun(const uint32* pixels, size_t count)
{
	size_t run = 0;
	while (run + 8 <= count) {
		uint32 all = pixels[run];
		for (int k = 1; k < 8; k++)
			all &= pixels[run + k];
		// ANDed together, the eight top bytes stay 0xff only if each of them is; a single alpha of
		// 0xfe clears a bit.
		if ((all >> 24) != 0xff)
			break;
		run += 8;
	}
	// Finds the exact end inside a block that failed, or in the last seven pixels or fewer.
	while (run < count && (pixels[run] >> 24) == 0xff)
		run++;
	return run;
}

uint32 BlendPixel(uint32 source, uint32 target)
{
	const uint32 alpha = source >> 24;
	auto blend = [alpha](uint32 src, uint32 dst) {
		// Adding 127 rounds to nearest: 200 over 101 at alpha 128 gives 38554 / 255 = 151, where
		// plain division would give 150.
		return (src * alpha + dst * (255 - alpha) + 127) / 255;
	};
	const uint32 r = blend((source >> 16) & 0xff, (target >> 16) & 0xff);
	const uint32 g = blend((source >> 8) & 0xff, (target >> 8) & 0xff);
	const uint32 b = blend(source & 0xff, target & 0xff);
	return 0xff000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

void BlendPixelRun(uint32* pixels, const uint32* source, size_t count)
{
	for (size_t column = 0; column < count;) {
		const size_t opaque = OpaqueRun(source + column, count - column);
		if (opaque > 0) {
			std::memcpy(pixels + column, source + column, opaque * 4);
			column += opaque;
			continue;
		}
		// A clear pixel is skipped, not blended, since BlendPixel would set the target's top byte
		// to 0xff.
		if ((source[column] >> 24) != 0)
			pixels[column] = BlendPixel(source[column], pixels[column]);
		column++;
	}
}

}  // namespace kit
