// SPDX-License-Identifier: MIT
#include "MoireView.h"

#include "AppWindow.h"
#include "Commands.h"
#include "TestScreenClick.h"

MoireView::MoireView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fScreenFrame(),
	  fScreen(B_MAIN_SCREEN_ID)
{
	SetViewColor(0, 0, 0, 255);
	fScreenFrame = fScreen.Frame();
}

MoireView::~MoireView()
{
}

void MoireView::Draw(BRect)
{
	switch (fAppWindow->fPage) {
		case 1:
			SetHighColor(129, 129, 129, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			break;
		case 2:
			SetHighColor(161, 161, 161, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			break;
		case 3:
			SetHighColor(255, 255, 255, 255);
			DrawVerticalLines();
			break;
		case 4:
			SetHighColor(255, 255, 255, 255);
			DrawHorizontalLines();
			break;
		default:
			break;
	}
}

// The bound is the absolute right edge compared with the offset from the left edge; the sum
// is compared before it is rounded, so a line at offset R itself is drawn.
void MoireView::DrawVerticalLines()
{
	fXOffset = 0;
	for (double offset = fXOffset; offset <= fScreenFrame.right;) {
		const float x = float(double(fScreenFrame.left) + fXOffset);
		StrokeLine(BPoint(x, fScreenFrame.top), BPoint(x, fScreenFrame.bottom), B_SOLID_HIGH);
		offset = double(fXOffset) + 2;
		fXOffset = float(offset);
	}
}

void MoireView::DrawHorizontalLines()
{
	fYOffset = 0;
	for (double offset = fYOffset; offset <= fScreenFrame.bottom;) {
		const float y = float(double(fScreenFrame.top) + fYOffset);
		StrokeLine(BPoint(fScreenFrame.left, y), BPoint(fScreenFrame.right, y), B_SOLID_HIGH);
		offset = double(fYOffset) + 2;
		fYOffset = float(offset);
	}
}

void MoireView::MouseDown(BPoint)
{
	PostTestScreenClick(this, kMoireScreenID);
}
