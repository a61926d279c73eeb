// SPDX-License-Identifier: MIT
#include "IconImage.h"

#include <cmath>

#include <SystemColors.h>

namespace {

// Turns an icon of one-byte palette indices into ARGB pixels. The icon's side comes from its byte
// count alone, and each target pixel takes the colour of the source pixel its coordinates divide
// down to.
uint32 ArgbOf(const rgb_color& color)
{
	return uint32(color.alpha) << 24 | uint32(color.red) << 16 | uint32(color.green) << 8
		| uint32(color.blue);
}

int32 IconSide(size_t pixelCount)
{
	const int32 side = int32(std::lround(std::sqrt(double(pixelCount))));
	// 1024 bytes give 32; 1000 also rounds to 32, but 32 * 32 is not 1000, so the result is 0.
	return size_t(side) * size_t(side) == pixelCount ? side : 0;
}

}  // namespace

status_t IconToSurface(std::span<const uint8> pixels, int32 side, kit::Surface* surface)
{
	const int32 iconSide = IconSide(pixels.size());
	// Zero is ruled out first because iconSide is the divisor here and below.
	if (iconSide == 0 || side <= 0 || side % iconSide != 0)
		return B_BAD_VALUE;
	const int32 scale = side / iconSide;
	const kit::ColorMap& colors = kit::SystemColorMap();
	surface->Resize(side, side);
	for (int32 y = 0; y < side; y++) {
		uint32* row = surface->Row(y);
		for (int32 x = 0; x < side; x++) {
			// For a 16 pixel icon at side 32, scale is 2, so x 6 and 7 both read column 3.
			const uint8 index = pixels[size_t(y / scale) * size_t(iconSide) + size_t(x / scale)];
			row[x] = ArgbOf(colors[index]);
		}
	}
	return B_OK;
}
