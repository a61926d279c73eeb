// SPDX-License-Identifier: MIT
#include "ColorView.h"

#include "AppWindow.h"
#include "Commands.h"
#include "TestScreenClick.h"

namespace {

// Pages 1 to 4: white, red, green, blue fields.
constexpr rgb_color kFieldColors[] = {
	{255, 255, 255, 255},
	{255, 0, 0, 255},
	{0, 255, 0, 255},
	{0, 0, 255, 255},
};

}  // namespace

// The frame is read once here, and the colour fields keep filling that stored copy.
ColorView::ColorView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fScreen(B_MAIN_SCREEN_ID),
	  fScreenFrame()
{
	SetViewColor(0, 0, 0, 255);
	fScreenFrame = fScreen.Frame();
}

ColorView::~ColorView()
{
}

void ColorView::Draw(BRect)
{
	const int32 page = fAppWindow->fPage;
	// Pages count from 1 and the table from 0, so page 3 takes entry 2, green. A page outside 1 to
	// 5 draws nothing and leaves the black view colour.
	if (page >= 1 && page <= 4) {
		SetHighColor(kFieldColors[page - 1]);
		FillRect(fScreenFrame, B_SOLID_HIGH);
	} else if (page == 5) {
		DrawCentredSquare();
	}
}

void ColorView::DrawCentredSquare()
{
	SetHighColor(0, 0, 0, 255);
	FillRect(fScreenFrame, B_SOLID_HIGH);
	SetHighColor(255, 255, 255, 255);
	// Centred on the current frame, which may differ from the one stored.
	const BRect current = fScreen.Frame();
	// With a right edge of 1023 the square runs from 478.5 to 544.5. Halving the right and bottom
	// edges finds the centre only for a frame that starts at (0, 0).
	const BRect square(float(current.right * 0.5 - 33), float(current.bottom * 0.5 - 33),
		float(current.right * 0.5 + 33), float(current.bottom * 0.5 + 33));
	FillRect(square, B_SOLID_HIGH);
}

void ColorView::MouseDown(BPoint)
{
	PostTestScreenClick(this, kColorScreenID);
}
