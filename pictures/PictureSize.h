// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace pictures {

struct PictureSize {
	int width;
	int height;
};

// The test card places each picture 2.5 columns from the left of a 16 x 12 grid
// (columns R / 16, rows B / 12) and 4 or 5 pixels below the top of a box two rows high.
// Eleven columns wide leaves half a column free on each side; two rows less 8 pixels
// keeps the picture above both boxes' bottom edges.
inline PictureSize PictureSizeForScreen(int screenWidth, int screenHeight)
{
	const double column = (screenWidth - 1) * 0.0625;
	const double row = (screenHeight - 1) / 12.0;
	return PictureSize{int(std::lround(11 * column)), int(std::floor(2 * row)) - 8};
}

}  // namespace pictures
