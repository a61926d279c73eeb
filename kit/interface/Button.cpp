// SPDX-License-Identifier: MIT
#include "Button.h"

#include <algorithm>
#include <cmath>

#include <Window.h>

namespace {

constexpr rgb_color kFaceColor = {224, 224, 224, 255};
constexpr rgb_color kPressedFaceColor = {176, 176, 176, 255};
constexpr rgb_color kBorderColor = {96, 96, 96, 255};
constexpr rgb_color kDefaultRingColor = {0, 0, 0, 255};
constexpr rgb_color kLightEdgeColor = {255, 255, 255, 255};
constexpr rgb_color kDarkEdgeColor = {152, 152, 152, 255};
constexpr rgb_color kLabelColor = {0, 0, 0, 255};
constexpr rgb_color kFocusColor = {0, 0, 229, 255};

// Sizes as a rectangle's width and height, one less than the pixels covered: the usual
// button is 75 x 24 pixels, so that buttons set 80 pixels apart keep a gap; labels wider
// than that get 8 pixels either side.
constexpr float kUsualWidth = 74;
constexpr float kHeight = 23;
constexpr float kLabelPadding = 8;
constexpr float kFocusMarkBelowBaseline = 2;

}  // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fLabel(label != nullptr ? label : ""),
	  fMessage(message)
{
	// Draw covers every pixel of the button.
	SetViewColor(B_TRANSPARENT_COLOR);
}

BButton::~BButton() = default;

void BButton::MakeDefault(bool isDefault)
{
	if (fDefault == isDefault)
		return;
	fDefault = isDefault;
	Invalidate();
}

status_t BButton::Invoke(BMessage* message)
{
	BMessage* toSend = message != nullptr ? message : fMessage.get();
	if (toSend == nullptr)
		return B_BAD_VALUE;
	if (Window() == nullptr)
		return B_NO_INIT;
	return Window()->PostMessage(toSend);
}

void BButton::Draw(BRect)
{
	BRect rect = Bounds();
	if (fDefault) {
		SetHighColor(kDefaultRingColor);
		StrokeRect(rect);
		rect.InsetBy(1, 1);
	}
	SetHighColor(kBorderColor);
	StrokeRect(rect);
	rect.InsetBy(1, 1);

	SetHighColor(fPressed ? kPressedFaceColor : kFaceColor);
	FillRect(rect);
	// Raised: light above and left, dark below and right; pressed the other way round.
	const BPoint leftBottom(rect.left, rect.bottom);
	const BPoint rightTop(rect.right, rect.top);
	SetHighColor(fPressed ? kDarkEdgeColor : kLightEdgeColor);
	StrokeLine(leftBottom, rect.LeftTop());
	StrokeLine(rect.LeftTop(), rightTop);
	SetHighColor(fPressed ? kLightEdgeColor : kDarkEdgeColor);
	StrokeLine(rightTop, rect.RightBottom());
	StrokeLine(rect.RightBottom(), leftBottom);

	const BRect bounds = Bounds();
	const float labelWidth = be_plain_font->StringWidth(Label());
	font_height height;
	be_plain_font->GetHeight(&height);
	const BPoint labelStart((bounds.Width() - labelWidth) / 2,
		std::round((bounds.Height() + height.ascent - height.descent) / 2));
	SetHighColor(kLabelColor);
	DrawString(Label(), labelStart);

	if (IsFocus()) {
		const float markY = labelStart.y + kFocusMarkBelowBaseline;
		SetHighColor(kFocusColor);
		StrokeLine(BPoint(labelStart.x, markY), BPoint(labelStart.x + labelWidth, markY));
	}
}

void BButton::MouseDown(BPoint)
{
	SetPressed(true);
}

void BButton::MouseUp(BPoint where)
{
	const bool wasPressed = fPressed;
	SetPressed(false);
	if (wasPressed && Bounds().Contains(where))
		Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_RETURN)) {
		Invoke();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BButton::DetachedFromWindow()
{
	// A press that the window will never see released must not stay drawn.
	fPressed = false;
	BView::DetachedFromWindow();
}

void BButton::GetPreferredSize(float* width, float* height)
{
	const float labelWidth = std::ceil(be_plain_font->StringWidth(Label()));
	if (width != nullptr)
		*width = std::max(labelWidth + 2 * kLabelPadding, kUsualWidth);
	if (height != nullptr)
		*height = kHeight;
}

void BButton::SetPressed(bool pressed)
{
	if (fPressed == pressed)
		return;
	fPressed = pressed;
	Invalidate();
}
