// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include <Message.h>
#include <View.h>

// A push button: a light grey face with a bevelled border and its label centred. A press and
// a release inside it, or Space or Return while it has the focus, post a copy of its message
// to its window.
class BButton : public BView {
public:
	// Takes ownership of the message, which may be null.
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BButton() override;

	const char* Label() const { return fLabel.c_str(); }
	BMessage* Message() const { return fMessage.get(); }

	// The default button of a window draws a heavier border.
	void MakeDefault(bool isDefault);
	bool IsDefault() const { return fDefault; }
	bool IsPressed() const { return fPressed; }

	// Posts a copy of the message given, or else of the button's own, to the window.
	virtual status_t Invoke(BMessage* message = nullptr);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void DetachedFromWindow() override;
	// Wide enough for the label with room either side, never narrower than the usual button.
	void GetPreferredSize(float* width, float* height) override;

private:
	void SetPressed(bool pressed);

	std::string fLabel;
	std::unique_ptr<BMessage> fMessage;
	bool fPressed = false;
	bool fDefault = false;
};
