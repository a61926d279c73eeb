// SPDX-License-Identifier: MIT
#include "AlertLayout.h"

#include <algorithm>
#include <cmath>

#include <Button.h>
#include <Font.h>
#include <InfoIcon.h>
#include <TextWrap.h>

namespace kit {

namespace {

// Turns an alert's text, button labels, width mode and type into fixed positions for its view and
// buttons. Make measures the buttons first, since a wide row of them widens the alert, and that
// width decides where the text wraps. The wrapped lines, or the icon if it reaches lower, then set
// where the buttons go, placed from right to left. Rectangles include their last pixel, so a width
// is one less than the pixels covered.
constexpr float kUsualWidth = 400;  // pixels
constexpr float kMargin = 12;
constexpr float kStripeWidth = 30;
constexpr float kIconLeft = 14;
constexpr float kIconTop = 12;
constexpr float kTextLeftBesideIcon = kIconLeft + kInfoIconSize + 12;
constexpr float kButtonGap = 8;
constexpr float kLabelOnlyPadding = 8;

// Widths as a rectangle's width, one less than the pixels covered.
std::vector<float> ButtonWidths(const std::vector<std::string>& labels, button_width mode,
	float* height)
{
	std::vector<float> widths;
	*height = 0;
	for (const std::string& label : labels) {
		// The probe is asked in every mode, because the height comes from it even where the width
		// is replaced below.
		BButton probe(BRect(0, 0, 0, 0), "", label.c_str(), nullptr);
		float preferred;
		probe.GetPreferredSize(&preferred, height);
		if (mode == B_WIDTH_FROM_LABEL)
			preferred = std::ceil(be_plain_font->StringWidth(label.c_str())) + 2 * kLabelOnlyPadding;
		widths.push_back(preferred);
	}
	if (mode == B_WIDTH_FROM_WIDEST && !widths.empty())
		std::fill(widths.begin(), widths.end(), *std::max_element(widths.begin(), widths.end()));
	return widths;
}

float PixelsCovered(const std::vector<float>& widths)
{
	float total = 0;
	for (float width : widths)
		total += width + 1;
	// Three buttons of width 74 cover 3 * 75 + 2 * 8 = 241 pixels; the max keeps an empty row at 0
	// instead of minus one gap.
	return total + kButtonGap * std::max<float>(float(widths.size()) - 1, 0);
}

}  // namespace

AlertLayout AlertLayout::Make(const char* text, const std::vector<std::string>& labels,
	button_width width, alert_type type)
{
	AlertLayout layout;
	float buttonHeight;
	const std::vector<float> buttonWidths = ButtonWidths(labels, width, &buttonHeight);
	const float pixelsWide = std::max(kUsualWidth, PixelsCovered(buttonWidths) + 2 * kMargin);

	layout.hasIcon = type == B_INFO_ALERT;
	layout.iconLeftTop = BPoint(kIconLeft, kIconTop);
	layout.stripeRight = layout.hasIcon ? kStripeWidth - 1 : -1;

	font_height fontHeight;
	be_plain_font->GetHeight(&fontHeight);
	// With an ascent of 9.28, a descent of 2.36 and no leading this is ceil(11.64) + 1 = 13.
	layout.lineHeight = std::ceil(fontHeight.ascent + fontHeight.descent + fontHeight.leading) + 1;
	const float textLeft = layout.hasIcon ? kTextLeftBesideIcon : kMargin;
	layout.lines = WrapText(text, *be_plain_font, pixelsWide - textLeft - kMargin);
	layout.firstBaseline = BPoint(textLeft, kMargin + std::ceil(fontHeight.ascent));

	float contentBottom = kMargin + layout.lineHeight * float(layout.lines.size());
	if (layout.hasIcon)
		contentBottom = std::max(contentBottom, kIconTop + kInfoIconSize);
	const float buttonTop = contentBottom + kMargin;

	float right = pixelsWide - 1 - kMargin;
	layout.buttonLabels = labels;
	layout.buttonFrames.resize(buttonWidths.size());
	for (size_t index = buttonWidths.size(); index-- > 0;) {
		const float left = right - buttonWidths[index];
		layout.buttonFrames[index] = BRect(left, buttonTop, right, buttonTop + buttonHeight);
		// In a 400 pixel alert a last button of width 74 spans 313 to 387 and the next ends at
		// 304, leaving pixels 305 to 312 free.
		right = left - 1 - kButtonGap;
	}
	const float bottom = buttonTop + buttonHeight + kMargin;
	layout.bounds = BRect(0, 0, pixelsWide - 1, bottom);
	return layout;
}

}  // namespace kit
