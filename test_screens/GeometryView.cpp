// SPDX-License-Identifier: MIT
#include "GeometryView.h"

#include "AppWindow.h"
#include "Commands.h"
#include "ReferenceFigure.h"
#include "TestScreenClick.h"

namespace {

// Draws the geometry test pages. A table ties each page number to a colour and a grid density, and
// Draw looks up the window's current page in it. The shared reference figure functions then stroke
// the grid and the circles.
struct GeometryPage {
	int32 page;
	rgb_color color;
	int32 columns;
	int32 rows;
};

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kGreen = {0, 255, 0, 255};

constexpr GeometryPage kPages[] = {
	{1, kWhite, 16, 12},
	{2, kGreen, 16, 12},
	{3, kWhite, 32, 24},
	{4, kGreen, 32, 24},
};

}  // namespace

GeometryView::GeometryView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fScreen(B_MAIN_SCREEN_ID),
	  fScreenFrame()
{
	SetViewColor(0, 0, 0, 255);
	fScreenFrame = fScreen.Frame();
}

GeometryView::~GeometryView()
{
}

void GeometryView::Draw(BRect)
{
	const int32 page = fAppWindow->fPage;
	// Page numbers in the table are distinct, so at most one entry is drawn; an unlisted page
	// stays black.
	for (const GeometryPage& shown : kPages) {
		if (shown.page != page)
			continue;
		// Set before the calls below, which stroke in the current high colour.
		SetHighColor(shown.color);
		SetPenSize(1.0);
		DrawReferenceGrid(this, fScreenFrame, shown.columns, shown.rows,
			GridCursors{fGridX, fGridY, fGridStepX, fGridStepY});
		// Takes no column or row count, so the circles keep their size when the grid doubles.
		DrawCircleSet(this, fScreen, fScreenFrame);
	}
}

void GeometryView::MouseDown(BPoint)
{
	PostTestScreenClick(this, kGeometryScreenID);
}
