// SPDX-License-Identifier: MIT
#include "Colorfade.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Computes a picture whose hue changes across and whose shade changes down. MakeColorfade takes
// one pure hue per column and an amount from 0 to 2 per row, and Shade blends the two. Channels
// stay doubles from 0 to 1 until the final rounding to bytes.
struct Channels {
	double red;
	double green;
	double blue;
};

// The edge of the colour cube, in six straight pieces from red round to red.
Channels HueAt(double position)
{
	const double sextant = std::clamp(position, 0.0, 1.0) * 6;
	// Position 1 gives sextant 6; the limit keeps it in piece 5 with f at 1, which is red again.
	const int piece = std::min(int(sextant), 5);
	const double f = sextant - piece;
	switch (piece) {
		case 0: return {1, f, 0};
		case 1: return {1 - f, 1, 0};
		case 2: return {0, 1, f};
		case 3: return {0, 1 - f, 1};
		case 4: return {f, 0, 1};
		default: return {1, 0, 1 - f};
	}
}

uint8_t ToByte(double value)
{
	return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// amount 0 is white, 1 the pure hue, 2 black.
Rgb Shade(Channels hue, double amount)
{
	// Both branches give the pure value at amount 1, so the halves join without a jump.
	auto channel = [amount](double pure) {
		return amount <= 1 ? 1 - amount * (1 - pure) : pure * (2 - amount);
	};
	return Rgb{ToByte(channel(hue.red)), ToByte(channel(hue.green)), ToByte(channel(hue.blue))};
}

double ShadeOfRow(int y, int height)
{
	// Height 5 gives amounts 0, 0.5, 1, 1.5, 2; height 6 gives 0, 0.5, 1, 1, 1.5, 2. Heights 1 and
	// 2 give 1 throughout, avoiding a division by zero.
	const int lastWhiteward = (height - 1) / 2;
	const int firstBlackward = height / 2;
	if (y <= lastWhiteward)
		return lastWhiteward > 0 ? double(y) / lastWhiteward : 1;
	const int span = height - 1 - firstBlackward;
	return span > 0 ? 1 + double(y - firstBlackward) / span : 1;
}

}  // namespace

Image MakeColorfade(int width, int height)
{
	Image image(width, height, Rgb{0, 0, 0});
	for (int x = 0; x < width; x++) {
		const Channels hue = HueAt(width > 1 ? double(x) / (width - 1) : 0);
		for (int y = 0; y < height; y++)
			image.SetPixel(x, y, Shade(hue, ShadeOfRow(y, height)));
	}
	return image;
}

}  // namespace pictures
