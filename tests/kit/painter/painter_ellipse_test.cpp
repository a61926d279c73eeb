// SPDX-License-Identifier: MIT
// The painter learns which pixels a solid ellipse covers the first time it comes and paints them
// from then on without cairo; those pixels must be the ones cairo lights when it draws the same
// ellipse itself, on the first time and on every time after.

#include <gtest/gtest.h>

#include <Painter.h>

namespace {

using kit::Painter;
using kit::PixelRect;
using kit::Surface;

struct EllipseCase {
	const char* name;
	double left, top, right, bottom;
	double penSize;  // 0: filled
	PixelRect clip;
};

// Shapes as the pages draw them (fractional edges, a circle as high as the screen), pens of
// several widths, and clips and surface edges that cut through them.
const EllipseCase kCases[] = {
	{"circle as high as the surface", 40.5, 0, 239.5, 199, 1, {0, 0, 319, 199}},
	{"small fractional", 0, 0, 19.9875, 16.6667, 1, {0, 0, 319, 199}},
	{"in the far corner", 299.0125, 183.3333, 319, 199, 1, {0, 0, 319, 199}},
	{"wide pen", 30.25, 20.75, 180.5, 150.25, 5, {0, 0, 319, 199}},
	{"even pen", 60, 40, 200, 160, 2, {0, 0, 319, 199}},
	{"filled", 10.4, 12.6, 150.6, 90.4, 0, {0, 0, 319, 199}},
	{"cut by the clip", 50, 50, 250, 190, 1, {40, 100, 260, 140}},
	{"clip ends inside the outline", 50, 50, 250, 190, 1, {0, 0, 150, 199}},
	{"off the surface's edges", -60.5, -40.5, 100.5, 80.5, 3, {0, 0, 319, 199}},
	{"one pixel", 7, 7, 7, 7, 1, {0, 0, 319, 199}},
	{"flat", 20, 100, 300, 100, 1, {0, 0, 319, 199}},
};

kit::Paint Solid(rgb_color color)
{
	return kit::Paint{color, color, B_SOLID_HIGH};
}

// The same colour as a pattern, which the painter leaves to cairo every time.
kit::Paint AsPattern(rgb_color color)
{
	return kit::Paint{color, color, B_MIXED_COLORS};
}

void Draw(Painter& painter, const EllipseCase& shape, const kit::Paint& paint)
{
	painter.SetClip(shape.clip);
	if (shape.penSize == 0)
		painter.FillEllipse(shape.left, shape.top, shape.right, shape.bottom, paint);
	else
		painter.StrokeEllipse(shape.left, shape.top, shape.right, shape.bottom, shape.penSize,
			paint);
	painter.Finish();
}

int32 CountDifferences(const Surface& a, const Surface& b, std::string* first)
{
	int32 count = 0;
	for (int32 y = 0; y < a.height; y++) {
		for (int32 x = 0; x < a.width; x++) {
			if (a.At(x, y) == b.At(x, y))
				continue;
			if (count++ == 0)
				*first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
		}
	}
	return count;
}

// The card and the pages draw the same ellipses in orange, white and green: what is learned in
// one colour is painted in the next.
TEST(PainterEllipseTest, LearnedPixelsAreCairosOnTheFirstTimeAndEveryTimeAfter)
{
	const rgb_color inks[] = {{255, 128, 0, 255}, {255, 255, 255, 255}, {0, 255, 0, 255}};
	for (const EllipseCase& shape : kCases) {
		SCOPED_TRACE(shape.name);
		for (int time = 1; time <= 3; time++) {
			SCOPED_TRACE("time " + std::to_string(time));
			const rgb_color ink = inks[time - 1];
			Surface expected;
			expected.Resize(320, 200);
			Painter reference(expected);
			Draw(reference, shape, AsPattern(ink));
			int32 lit = 0;
			for (uint32 pixel : expected.pixels)
				lit += pixel != 0xff000000u;
			EXPECT_GT(lit, 0);
			Surface surface;
			surface.Resize(320, 200);
			Painter painter(surface);
			Draw(painter, shape, Solid(ink));
			std::string first;
			EXPECT_EQ(CountDifferences(surface, expected, &first), 0) << "first at " << first;
		}
	}
}

// What the ellipse does not cover keeps what was there: the learned pixels are painted, never
// a box around them.
TEST(PainterEllipseTest, PixelsOutsideTheOutlineKeepWhatWasThere)
{
	const rgb_color ink{0, 0, 0, 255};
	const rgb_color ground{10, 200, 30, 255};
	const EllipseCase shape{"ring", 20.5, 10.5, 180.5, 150.5, 1, {0, 0, 199, 159}};
	for (int time = 1; time <= 2; time++) {
		Surface surface;
		surface.Resize(200, 160);
		Painter painter(surface);
		painter.FillRect(0, 0, 199, 159, Solid(ground));
		Draw(painter, shape, Solid(ink));
		int32 inked = 0, kept = 0;
		for (uint32 pixel : surface.pixels) {
			inked += pixel == Painter::PixelValue(ink);
			kept += pixel == Painter::PixelValue(ground);
		}
		EXPECT_GT(inked, 400) << "time " << time;
		EXPECT_EQ(inked + kept, 200 * 160) << "time " << time;
	}
}

}  // namespace
