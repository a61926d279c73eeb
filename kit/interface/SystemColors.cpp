// SPDX-License-Identifier: MIT
#include "SystemColors.h"

namespace kit {

namespace {

// Fills the system palette at compile time with a ramp of greys, a 6 x 6 x 6 colour cube, seven
// extra colours and the transparent entry, and hands out that one read-only table by reference.
constexpr int32 kCubeLevels = 6;

constexpr uint8 GrayLevel(int32 step)
{
	// Rounded, so that step 31 is exactly white.
	return uint8((step * 255 + (B_CMAP8_GRAY_COUNT - 1) / 2) / (B_CMAP8_GRAY_COUNT - 1));
}

constexpr ColorMap MakeSystemColorMap()
{
	ColorMap map{};
	for (int32 step = 0; step < B_CMAP8_GRAY_COUNT; step++) {
		const uint8 level = GrayLevel(step);
		map[size_t(B_CMAP8_GRAY_FIRST + step)] = make_color(level, level, level);
	}
	for (int32 red = 0; red < kCubeLevels; red++) {
		for (int32 green = 0; green < kCubeLevels; green++) {
			for (int32 blue = 0; blue < kCubeLevels; blue++) {
				// Steps of 51 spread the six levels evenly from 0 to 5 * 51 = 255.
				map[ColorCubeIndex(red, green, blue)]
					= make_color(uint8(51 * red), uint8(51 * green), uint8(51 * blue));
			}
		}
	}
	constexpr rgb_color kExtras[] = {make_color(128, 0, 0), make_color(0, 128, 0),
		make_color(0, 0, 128), make_color(128, 128, 0), make_color(0, 128, 128),
		make_color(128, 0, 128), make_color(255, 128, 0)};
	size_t index = size_t(ColorCubeIndex(5, 5, 5)) + 1;
	for (const rgb_color& color : kExtras)
		map[index++] = color;
	map[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_COLOR;
	return map;
}

constexpr ColorMap kSystemColorMap = MakeSystemColorMap();
// The 7 is the length of kExtras, written by hand: change both together, or this no longer proves
// that the extras end just before the transparent entry.
static_assert(ColorCubeIndex(5, 5, 5) + 1 + 7 == B_TRANSPARENT_MAGIC_CMAP8,
	"every index of the map has exactly one colour");

}  // namespace

const ColorMap& SystemColorMap()
{
	return kSystemColorMap;
}

}  // namespace kit
