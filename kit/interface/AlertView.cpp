// SPDX-License-Identifier: MIT
#include "AlertView.h"

#include <InfoIcon.h>

namespace kit {

namespace {

constexpr rgb_color kBackgroundColor = {232, 232, 232, 255};
constexpr rgb_color kStripeColor = {200, 200, 200, 255};
constexpr rgb_color kTextColor = {0, 0, 0, 255};
constexpr rgb_color kBorderColor = {64, 64, 64, 255};
constexpr rgb_color kLightEdgeColor = {255, 255, 255, 255};

}  // namespace

AlertView::AlertView(const AlertLayout& layout)
	: BView(layout.bounds, "AlertView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	  fLayout(layout)
{
	SetViewColor(kBackgroundColor);
}

void AlertView::Draw(BRect)
{
	if (fLayout.stripeRight >= 0) {
		SetHighColor(kStripeColor);
		FillRect(BRect(0, 0, fLayout.stripeRight, Bounds().bottom));
	}
	if (fLayout.hasIcon)
		DrawInfoIcon(this, fLayout.iconLeftTop);
	DrawText();
	DrawBorder();
}

void AlertView::DrawText()
{
	SetHighColor(kTextColor);
	BPoint baseline = fLayout.firstBaseline;
	for (const std::string& line : fLayout.lines) {
		if (!line.empty())
			DrawString(line.c_str(), baseline);
		baseline.y += fLayout.lineHeight;
	}
}

// A dark outline with a light edge inside it, so the alert stands out from the window below
// whatever that window shows.
void AlertView::DrawBorder()
{
	BRect bounds = Bounds();
	SetHighColor(kBorderColor);
	StrokeRect(bounds);
	bounds.InsetBy(1, 1);
	SetHighColor(kLightEdgeColor);
	StrokeLine(BPoint(bounds.left, bounds.bottom), bounds.LeftTop());
	StrokeLine(bounds.LeftTop(), BPoint(bounds.right, bounds.top));
}

}  // namespace kit
