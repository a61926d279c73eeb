// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <InputTarget.h>
#include <Surface.h>

namespace kit {

// Reads the composed screen: the screen's pixels, or null when the screen is all black at the
// mode's size (nothing is shown, so nothing was composed).
using ScreenReader = std::function<void(const Surface* screen)>;

// What a display reports to: the compositor that owns the windows shown on it.
class DisplayClient {
public:
	// The display's mode has changed.
	virtual void ModeChanged() = 0;
	// Input in screen coordinates.
	virtual void MouseArrived(uint32 what, BPoint where, int32 buttons, int32 clicks) = 0;
	virtual void KeyArrived(const char* bytes, int32 modifiers) = 0;
	// The user wants out: the window was closed from the desktop, or a quit signal came.
	virtual void QuitWanted() = 0;
	// Calls read with the composed screen, under the screen's lock.
	virtual void ReadScreen(const ScreenReader& read) const = 0;
	virtual int32 CountWindows() const = 0;
	// On the display's thread: memory the display lent (Display::LendScreenMemory) is given back
	// before this returns.
	virtual void ReturnScreenMemory() {}

protected:
	~DisplayClient() = default;
};

}  // namespace kit
