// SPDX-License-Identifier: MIT
// MainView::Draw: the test card behind the button panel.

#include "MainView.h"

#include <Bitmap.h>
#include <Font.h>

#include "ReferenceFigure.h"

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kOrange = {255, 128, 0, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

struct ColorBar {
	rgb_color color;
	double leftColumns;
	double leftPixels;
	double rightColumns;
};

// Each bar fills one column of the bar box less 3 pixels a side; the first has 4 on its left.
constexpr ColorBar kBars[] = {
	{{0, 0, 255, 255}, 4, 4, 11},
	{{0, 255, 255, 255}, 5, 3, 10},
	{{255, 0, 255, 255}, 6, 3, 9},
	{{255, 0, 128, 255}, 7, 3, 8},
	{{255, 0, 0, 255}, 8, 3, 7},
	{{255, 128, 0, 255}, 9, 3, 6},
	{{255, 255, 0, 255}, 10, 3, 5},
	{{0, 255, 0, 255}, 11, 3, 4},
};

}  // namespace

// u and v are a column and a row of the stored frame, kept unrounded; the boxes and bars take
// their edges from the current frame, everything else from the stored one.
void MainView::Draw(BRect)
{
	const double u = double(fScreenFrame.right) * 0.0625;
	const double v = double(fScreenFrame.bottom) / 12;

	SetHighColor(kWhite);
	SetPenSize(1.0);
	DrawReferenceGrid(this, fScreenFrame, 16, 12,
		GridCursors{fGridX, fGridY, fGridStepX, fGridStepY});
	SetHighColor(kOrange);
	DrawCircleSet(this, fScreen, fScreenFrame);

	SetHighColor(kBlack);
	FillBox(6 * u + 1, v + 1, 10 * v + 1);
	DrawTitle(u, v);

	SetHighColor(kBlack);
	FillBox(4 * u + 1, 2 * v + 1, 8 * v + 1);
	DrawColorBars(u, v);

	SetHighColor(kBlack);
	FillBox(2 * u + 1, 4 * v + 1, 6 * v + 1);
	if (fColorfadeBitmap != nullptr)
		DrawBitmap(fColorfadeBitmap, BPoint(float(2.5 * u), float(4 * v + 5)));
	FillBox(2 * u + 1, 6 * v + 1, 4 * v + 1);
	if (fBrightnessBitmap != nullptr)
		DrawBitmap(fBrightnessBitmap, BPoint(float(2.5 * u), float(6 * v + 6)));
	FillBox(4 * u + 1, 8 * v + 1, 2 * v + 1);
	FillBox(6 * u + 1, 10 * v + 1, v + 1);

	BuildInfoText();
	DrawInfoLine(u, v);
}

// A black box: the current frame inset sideways, its top and bottom moved in.
void MainView::FillBox(double inset, double topOffset, double bottomOffset)
{
	BRect box = fScreen.Frame();
	box.InsetBy(float(inset), 0);
	box.top = float(box.top + topOffset);
	box.bottom = float(box.bottom - bottomOffset);
	FillRect(box, B_SOLID_HIGH);
}

// The text is measured in the plain font at its own size, not at the size set for drawing.
void MainView::DrawTitle(double u, double v)
{
	SetHighColor(kWhite);
	SetLowColor(kBlack);
	SetFont(be_plain_font, B_FONT_ALL);
	SetFontSize(26);
	BString title;
	title = "Plavora";
	const double w = be_plain_font->StringWidth(title.String());
	MovePenTo(BPoint(float(8 * u - 0.5 * w - 43), float(v + (0.5 * v + 13.5))));
	DrawString(title.String());
}

void MainView::DrawColorBars(double u, double v)
{
	for (const ColorBar& bar : kBars) {
		SetHighColor(bar.color);
		const BRect f = fScreen.Frame();
		fBarRect = BRect(float(f.left + (bar.leftColumns * u + bar.leftPixels)),
			float(f.top + (2 * v + 4)), float(f.right - (bar.rightColumns * u + 3)),
			float(f.bottom - (8 * v + 4)));
		FillRect(fBarRect, B_SOLID_HIGH);
	}
}

// The colour space is asked afresh for each test, as the display may change mode at any time.
void MainView::BuildInfoText()
{
	fColorDepthText = "";
	if (fScreen.ColorSpace() == B_CMAP8)
		fColorDepthText << "8 bit Color";
	else if (fScreen.ColorSpace() == B_RGB15)
		fColorDepthText << "15 bit Color";
	else if (fScreen.ColorSpace() == B_RGB16)
		fColorDepthText << "16 bit Color";
	else if (fScreen.ColorSpace() == B_RGB32)
		fColorDepthText << "32 bit Color";
	else
		fColorDepthText << "monocrome";

	fInfoText = "";
	fInfoText << fResolutionText << fColorDepthText;
	fInfoText.RemoveAll(".00");
}

void MainView::DrawInfoLine(double u, double v)
{
	SetHighColor(kWhite);
	SetLowColor(kBlack);
	SetFont(be_plain_font, B_FONT_ALL);
	SetFontSize(12);
	const double w = be_plain_font->StringWidth(fInfoText.String());
	MovePenTo(BPoint(float(8 * u - 0.5 * w - 10), float((0.5 * v + 6) + 10 * v)));
	DrawString(fInfoText.String());
}
