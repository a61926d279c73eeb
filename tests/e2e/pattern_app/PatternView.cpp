// SPDX-License-Identifier: MIT
#include "PatternView.h"

#include <cstdio>

#include <Message.h>
#include <Window.h>

// Draws a fixed test pattern and logs mouse and key input to stdout. Each Draw() paints the whole
// pattern, ignoring the update rectangle; the gratings and blocks have constant positions, while
// the border, diagonal, ellipse and text follow the bounds. The view takes the focus when attached
// so that keys reach it.
PatternView::PatternView(BRect frame)
	: BView(frame, "pattern", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	SetViewColor(0, 0, 0);
}

void PatternView::AttachedToWindow()
{
	MakeFocus(true);
}

void PatternView::Draw(BRect)
{
	const BRect bounds = Bounds();
	SetHighColor(255, 255, 255);
	StrokeRect(bounds);
	DrawGratings();
	DrawColourBlocks();
	SetHighColor(255, 255, 0);
	StrokeLine(BPoint(0, 0), BPoint(bounds.right, bounds.bottom));
	SetHighColor(0, 255, 255);
	StrokeEllipse(BRect(bounds.right / 4, bounds.bottom / 4, bounds.right * 3 / 4,
		bounds.bottom * 3 / 4));
	SetHighColor(255, 255, 255);
	SetFontSize(24);
	DrawString("Plavora 1:1 pattern", BPoint(40, bounds.bottom - 40));
}

void PatternView::DrawGratings()
{
	SetHighColor(255, 255, 255);
	// White columns at x = 10, 12, ... 328, with the black view colour showing between them.
	for (float x = 10; x < 330; x += 2)
		StrokeLine(BPoint(x, 70), BPoint(x, 129));
	for (float y = 140; y < 200; y += 2)
		StrokeLine(BPoint(10, y), BPoint(329, y));
}

void PatternView::DrawColourBlocks()
{
	const rgb_color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
		{255, 0, 255, 255}};
	float left = 10;
	for (const rgb_color& colour : colours) {
		SetHighColor(colour);
		// Rectangle edges are inclusive: each block is 70 pixels wide, and the step of 80 leaves a
		// gap of 10 (10-79, 90-159, and so on).
		FillRect(BRect(left, 10, left + 69, 59));
		left += 80;
	}
}

void PatternView::MouseDown(BPoint where)
{
	// Reported as -1 when there is no current message, which no real button mask equals.
	int32 buttons = -1;
	if (BMessage* message = Window()->CurrentMessage())
		message->FindInt32("buttons", &buttons);
	std::printf("buttons %d at %g,%g\n", static_cast<int>(buttons), where.x, where.y);
	std::fflush(stdout);
	// Drawn again though nothing changed, so a click always leads to a new frame.
	Invalidate();
}

void PatternView::KeyDown(const char* bytes, int32 numBytes)
{
	int32 modifiers = 0;
	if (BMessage* message = Window()->CurrentMessage())
		message->FindInt32("modifiers", &modifiers);
	std::printf("key");
	// Without the step through unsigned char, a signed char would be sign-extended, and 0xc3 would
	// print as ffffffc3.
	for (int32 i = 0; i < numBytes; i++)
		std::printf(" %02x", static_cast<unsigned>(static_cast<unsigned char>(bytes[i])));
	std::printf(" modifiers %d\n", static_cast<int>(modifiers));
	std::fflush(stdout);
}
