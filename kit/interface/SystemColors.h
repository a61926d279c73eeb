// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include <GraphicsDefs.h>

// The system colour map: a B_CMAP8 pixel is an index into these 256 colours.
//   0 to 31     greys from black (0) to white (31) in even steps
//   32 to 247   a 6 x 6 x 6 colour cube, index 32 + 36 r + 6 g + b, each level 0 to 5
//               standing for 0, 51, 102, 153, 204, 255
//   248 to 254  half-strength red, green, blue, yellow, cyan, magenta, and orange
//   255         B_TRANSPARENT_MAGIC_CMAP8: no colour at all (B_TRANSPARENT_COLOR)
// Every colour but the last is opaque.
namespace kit {

using ColorMap = std::array<rgb_color, 256>;

const ColorMap& SystemColorMap();

inline constexpr uint8 B_CMAP8_GRAY_FIRST = 0;
inline constexpr int32 B_CMAP8_GRAY_COUNT = 32;
inline constexpr uint8 B_CMAP8_CUBE_FIRST = 32;

// The index of the cube's colour with these levels, each 0 to 5.
constexpr uint8 ColorCubeIndex(int32 red, int32 green, int32 blue)
{
	return uint8(B_CMAP8_CUBE_FIRST + 36 * red + 6 * green + blue);
}

}  // namespace kit
