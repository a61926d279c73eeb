// SPDX-License-Identifier: MIT
#pragma once

#include <Rect.h>
#include <Screen.h>
#include <View.h>

// The colour test: white, red, green and blue fields, then a small white square on black.
class ColorView : public BView {
public:
	ColorView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	~ColorView() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	BScreen fScreen;
	BRect fScreenFrame;

private:
	void DrawCentredSquare();
};
