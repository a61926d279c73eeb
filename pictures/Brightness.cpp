// SPDX-License-Identifier: MIT
#include "Brightness.h"

namespace pictures {

namespace {

// Paints the brightness picture by filling grey rectangles: a wedge across the upper half, then
// two fields with patches below it. MakeBrightness splits the picture and hands each part to a
// helper. Right and bottom bounds are exclusive, so neighbouring parts can share a bound without
// overlapping.
Rgb Grey(int level)
{
	return Rgb{uint8_t(level), uint8_t(level), uint8_t(level)};
}

void DrawWedge(Image& image, int bottom)
{
	const int width = image.Width();
	for (int step = 0; step < kWedgeSteps; step++) {
		const int level = step * 255 / (kWedgeSteps - 1);
		// Multiplying before dividing spreads the spare pixels: at width 100 the steps start at 0,
		// 6, 12, 18, 25, and the last ends exactly at 100.
		image.FillRect(step * width / kWedgeSteps, 0, (step + 1) * width / kWedgeSteps, bottom,
			Grey(level));
	}
}

// A field from left to right - 1 and top to bottom - 1, its patches evenly spaced along it.
void DrawField(Image& image, int left, int right, int top, int bottom, int field,
	const std::array<int, 6>& levels)
{
	image.FillRect(left, top, right, bottom, Grey(field));
	const int count = int(levels.size());
	const int fieldWidth = right - left;
	const int fieldHeight = bottom - top;
	// A field of 360 x 120 has cells 60 wide, a gap of 10 and an inset of 30, so each patch is 40
	// x 60.
	const int gap = fieldWidth / count / 6;
	const int inset = fieldHeight / 4;
	for (int i = 0; i < count; i++) {
		const int cellLeft = left + i * fieldWidth / count;
		const int cellRight = left + (i + 1) * fieldWidth / count;
		image.FillRect(cellLeft + gap, top + inset, cellRight - gap, bottom - inset,
			Grey(levels[i]));
	}
}

}  // namespace

Image MakeBrightness(int width, int height)
{
	Image image(width, height, Rgb{0, 0, 0});
	// An odd height gives its extra row to the fields: 119 splits into 59 and 60.
	const int wedgeBottom = height / 2;
	DrawWedge(image, wedgeBottom);
	DrawField(image, 0, width / 2, wedgeBottom, height, 0, kNearBlack);
	DrawField(image, width / 2, width, wedgeBottom, height, 255, kNearWhite);
	return image;
}

}  // namespace pictures
