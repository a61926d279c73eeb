// SPDX-License-Identifier: MIT
#pragma once

#include <Rect.h>
#include <Screen.h>
#include <View.h>

// The moire test: two grey fields, then white lines on every second column and on every second row.
class MoireView : public BView {
public:
	MoireView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	~MoireView() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	BRect fScreenFrame;
	BScreen fScreen;
	float fXOffset;
	float fYOffset;

private:
	void DrawVerticalLines();
	void DrawHorizontalLines();
};
