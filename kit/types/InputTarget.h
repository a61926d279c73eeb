// SPDX-License-Identifier: MIT
#pragma once

#include <Point.h>
#include <SupportDefs.h>

namespace kit {

// A press or release of mouse buttons. "buttons" is every button held after it.
struct MouseInput {
	uint32 what;  // B_MOUSE_DOWN or B_MOUSE_UP
	BPoint where;  // in the target window's coordinates
	BPoint screenWhere;
	int32 buttons;
	int32 clicks;
};

// A key press: the key's text ("\t", " ", "\n", "\x1b", "q", ...) and the modifiers held.
struct KeyInput {
	const char* bytes;
	int32 modifiers;
};

// What the compositor hands the user's input to: a window, which turns it into its messages.
// Called with the compositor's lock held, so it must not block.
class InputTarget {
public:
	virtual void TakeMouse(const MouseInput& input) = 0;
	virtual void TakeKey(const KeyInput& input) = 0;
	// The screen's mode has changed: what the window shows may depend on it, so it draws again.
	virtual void ScreenModeChanged() = 0;

protected:
	~InputTarget() = default;
};

}  // namespace kit
