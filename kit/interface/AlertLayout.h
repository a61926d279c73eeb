// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <InterfaceDefs.h>
#include <Rect.h>

namespace kit {

// Where each part of an alert goes, in the alert's own coordinates. It is worked out before
// the alert's window is made, because the window's size follows from the text and buttons.
struct AlertLayout {
	BRect bounds;
	bool hasIcon = false;
	BPoint iconLeftTop;
	// The icon stands half on a darker stripe along the left edge.
	float stripeRight = -1;
	std::vector<std::string> lines;
	BPoint firstBaseline;  // the left edge of every line, the baseline of the first
	float lineHeight = 0;
	// Left to right; the last is the default button.
	std::vector<std::string> buttonLabels;
	std::vector<BRect> buttonFrames;

	static AlertLayout Make(const char* text, const std::vector<std::string>& labels,
		button_width width, alert_type type);
};

}  // namespace kit
