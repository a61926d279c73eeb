// SPDX-License-Identifier: MIT
#include "InfoIcon.h"

#include <View.h>

namespace kit {

namespace {

constexpr rgb_color kDiscColor = {40, 104, 216, 255};
constexpr rgb_color kDiscEdgeColor = {16, 56, 144, 255};
constexpr rgb_color kLetterColor = {255, 255, 255, 255};

BRect At(BPoint leftTop, float left, float top, float right, float bottom)
{
	return BRect(leftTop.x + left, leftTop.y + top, leftTop.x + right, leftTop.y + bottom);
}

}  // namespace

void DrawInfoIcon(BView* view, BPoint leftTop)
{
	const float last = kInfoIconSize - 1;
	view->SetHighColor(kDiscColor);
	view->FillEllipse(At(leftTop, 0, 0, last, last));
	view->SetHighColor(kDiscEdgeColor);
	view->StrokeEllipse(At(leftTop, 0, 0, last, last));

	// The letter from shapes rather than a font, so it is crisp at this size.
	view->SetHighColor(kLetterColor);
	view->FillEllipse(At(leftTop, 14, 6, 17, 9));
	view->FillRect(At(leftTop, 12, 12, 17, 13));
	view->FillRect(At(leftTop, 14, 12, 17, 24));
	view->FillRect(At(leftTop, 12, 24, 19, 25));
}

}  // namespace kit
