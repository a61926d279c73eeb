// SPDX-License-Identifier: MIT
#pragma once

#include <Rect.h>
#include <Screen.h>
#include <View.h>

// The reference grid and circle set that the test card and the geometry pages draw across the
// whole screen, in the view's current high colour and pen size.

// The grid cursors and steps live in the drawing view; every line's position is one of them,
// so their rounding to 32-bit float is part of the figure.
struct GridCursors {
	float& x;
	float& y;
	float& stepX;
	float& stepY;
};

// The outline of frame, then columns - 1 vertical and rows - 1 (or rows) horizontal lines.
void DrawReferenceGrid(BView* view, const BRect& frame, int32 columns, int32 rows,
	GridCursors cursors);

// Five circles placed on the screen's current frame, sized from the stored frame's 16 x 12 units.
void DrawCircleSet(BView* view, const BScreen& screen, const BRect& frame);
