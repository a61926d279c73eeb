#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <GraphicsDefs.h>
#include <Point.h>
#include <Surface.h>

class BWindow;

namespace kit {

struct ScreenMode {
	int32 width = 0;
	int32 height = 0;
	color_space space = B_NO_COLOR_SPACE;
};

// A screen the kit's windows appear on: it reports the mode, composes the windows' frames into
// one screen image, presents it, and turns the user's input into messages to the windows.
class Display {
public:
	// The display of this process, or null. Installed by whoever made it; the application
	// makes the real one when none is installed.
	static Display* Current();
	static void Install(Display* display);

	virtual ~Display();

	// The current mode; safe from any thread.
	ScreenMode Mode() const;

	// On the application's thread: waits for the user's input or a Wake, at most timeoutMs.
	virtual void WaitForEvents(int32 timeoutMs) = 0;
	// From any thread: makes WaitForEvents return soon.
	virtual void Wake() = 0;
	// With the looper registry's lock held: true while input or a frame is still on its way.
	virtual bool HasPendingWorkLocked() const { return false; }

	int32 CountWindows() const;
	void AddWindow(BWindow* window);
	void RemoveWindow(BWindow* window);
	void RaiseWindow(BWindow* window);
	// The window has finished a frame in its buffer: compose the screen and present it.
	void FrameReady(BWindow* window);

protected:
	Display() = default;

	void SetMode(const ScreenMode& mode);
	void Recompose();

	// Input in screen coordinates; delivered as B_MOUSE_DOWN, B_MOUSE_UP and B_KEY_DOWN.
	void DeliverMouse(uint32 what, BPoint where, int32 buttons, int32 clicks);
	void DeliverKey(const char* bytes, int32 modifiers);

	// The composed screen has changed; called with fComposeLock held.
	virtual void Present() = 0;

	// Lets the screen be the buffer of a window that alone covers it exactly, instead of a copy
	// of it; such a display reads the screen through ReadScreenLocked, never fScreen itself.
	void ShowWindowBuffersDirectly() { fMayShowWindowBuffer = true; }
	// Calls read with the composed screen; the caller holds fComposeLock.
	void ReadScreenLocked(const std::function<void(const Surface&)>& read) const;
	// With no window shown, the screen is all black and, on such a display, not composed at
	// all; ReadScreenLocked then makes a black copy for the reader. The caller holds
	// fComposeLock.
	bool ScreenBlankLocked() const;

	mutable std::mutex fComposeLock;
	Surface fScreen;  // guarded by fComposeLock

private:
	void ComposeLocked();
	void CopyWindowLocked(BWindow* window);
	// The index of the topmost window that hides every pixel of the screen, or none.
	std::optional<size_t> CoveringWindowLocked(const ScreenMode& mode) const;
	bool FitsScreenExactly(BWindow* window, const ScreenMode& mode) const;
	BWindow* WindowForInputLocked(BPoint where) const;

	mutable std::mutex fModeLock;
	ScreenMode fMode;  // guarded by fModeLock
	std::vector<BWindow*> fWindows;  // bottom to top, guarded by fComposeLock
	std::vector<BWindow*> fFramed;  // windows that have handed in a frame, guarded by fComposeLock
	BWindow* fMouseWindow = nullptr;  // the window that got the last mouse-down
	bool fMayShowWindowBuffer = false;
	// The window whose buffer is the screen, or null; guarded by fComposeLock.
	BWindow* fScreenWindow = nullptr;
	bool fScreenBlank = false;  // guarded by fComposeLock
};

}  // namespace kit
