// SPDX-License-Identifier: MIT
#pragma once

#include <Rect.h>
#include <Screen.h>
#include <View.h>

// The geometry test: the reference grid with the circle set, 16 x 12 and 32 x 24, white and green.
class GeometryView : public BView {
public:
	GeometryView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	~GeometryView() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	BScreen fScreen;
	BRect fScreenFrame;
	float fGridX;
	float fGridY;
	float fGridStepX;
	float fGridStepY;
};
