// SPDX-License-Identifier: MIT
#pragma once

#include <View.h>

// A full-screen view with a pattern that shows any scaling, offset or colour change at once:
// a one-pixel border, one-pixel gratings, pure colour blocks, a diagonal, an ellipse and text.
// It reports each mouse-down's "buttons" and each key on stdout, and redraws on every click.
class PatternView : public BView {
public:
	explicit PatternView(BRect frame);

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

private:
	void DrawGratings();
	void DrawColourBlocks();
};
