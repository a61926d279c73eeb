// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Display.h>
#include <Surface.h>

namespace kit {

class WindowRecord;

// Owns the stack of windows shown on one display: composes their frames into the screen the
// display presents, and routes the display's input to the window under the pointer.
class Compositor : public DisplayClient {
public:
	// quitWanted is called, on the display's thread, when the user wants out.
	Compositor(Display& display, std::function<void()> quitWanted);
	~Compositor();

	Compositor(const Compositor&) = delete;
	Compositor& operator=(const Compositor&) = delete;

	Display& Screen() const { return fDisplay; }

	int32 CountWindows() const override;
	void AddWindow(WindowRecord* window);
	void RemoveWindow(WindowRecord* window);
	void RaiseWindow(WindowRecord* window);
	// The window has finished a frame in its buffer, drawn again in area (its own pixels):
	// compose the screen and present it.
	void FrameReady(WindowRecord* window, const PixelRect& area);
	// With the window's buffer locked, before the frame held back in frame is written into it:
	// where the buffer is the display's memory, the display may draw the frame itself first
	// (Display::DrawAhead). FrameReady follows as for any frame.
	bool DrawAhead(WindowRecord* window, const PendingFills& frame, const PixelRect& area);

	void ModeChanged() override;
	void MouseArrived(uint32 what, BPoint where, int32 buttons, int32 clicks) override;
	void KeyArrived(const char* bytes, int32 modifiers) override;
	void QuitWanted() override;
	void ReadScreen(const ScreenReader& read) const override;
	void ReturnScreenMemory() override;

private:
	void ComposeLocked();
	void LendLocked(WindowRecord* window);
	void GiveBackLocked();
	void PresentLocked();
	void RetitleLocked();
	void CopyWindowLocked(WindowRecord* window);
	// The index of the topmost window that hides every pixel of the screen, or none.
	std::optional<size_t> CoveringWindowLocked(const ScreenMode& mode) const;
	bool FitsScreenExactly(WindowRecord* window, const ScreenMode& mode) const;
	WindowRecord* WindowForInputLocked(BPoint where) const;

	Display& fDisplay;
	std::function<void()> fQuitWanted;

	mutable std::mutex fComposeLock;
	Surface fScreen;  // guarded by fComposeLock
	std::vector<WindowRecord*> fWindows;  // bottom to top, guarded by fComposeLock
	// The windows that have handed in a frame; guarded by fComposeLock.
	std::vector<WindowRecord*> fFramed;
	WindowRecord* fMouseWindow = nullptr;  // the window that got the last mouse-down
	// The window whose buffer is the screen, or null; guarded by fComposeLock.
	WindowRecord* fScreenWindow = nullptr;
	// The window whose pixels are in the display's own memory, or null; guarded by fComposeLock.
	WindowRecord* fLentTo = nullptr;
	// Nothing composed yet reads as black: never as the display's memory, which a window may
	// be drawing its first frame in. Guarded by fComposeLock, as is fComposedOnce.
	bool fScreenBlank = true;
	bool fComposedOnce = false;
	std::string fTitle;  // the display's last, guarded by fComposeLock
};

}  // namespace kit
