// SPDX-License-Identifier: MIT
#pragma once

#include <AlertLayout.h>
#include <View.h>

namespace kit {

// The face of an alert behind its buttons: the background, the icon, the text and the border.
class AlertView : public BView {
public:
	explicit AlertView(const AlertLayout& layout);

	void Draw(BRect updateRect) override;

private:
	void DrawText();
	void DrawBorder();

	AlertLayout fLayout;
};

}  // namespace kit
