// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <string>
#include <vector>

#include <Display.h>
#include <DrawingLog.h>

namespace kit {

// A screen in memory, for tests, the render tool and benchmarks: a mode that can change at any
// time, injected input, a wait until everything is idle, the composed pixels and the drawing log.
// Choose it in the driver table before the application is made.
class HeadlessDisplay : public Display {
public:
	HeadlessDisplay(int32 width = 1600, int32 height = 1200, color_space space = B_RGB32);
	~HeadlessDisplay() override;

	void SetMode(int32 width, int32 height, color_space space);

	// Input, delivered as the real display delivers it. "buttons" is every button held.
	void MouseDown(BPoint where, int32 buttons, int32 clicks = 1);
	void MouseUp(BPoint where, int32 buttons = 0);
	void Click(BPoint where, int32 buttons);
	// A key press: bytes is the key's text ("\t", " ", "\n", "\x1b", "q", ...).
	void KeyDown(const char* bytes, int32 modifiers = 0);

	// True once no looper has a message queued and every frame is composed.
	bool WaitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
	// True once at least that many windows are shown.
	bool WaitForWindows(int32 count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

	// The composed screen.
	Surface Screenshot() const;
	// Whether the screen is shown straight from the display's own memory, which the window
	// shown as the screen draws in.
	bool ShowsItsOwnMemory() const;
	// The screen as an RGB PNG file.
	status_t WritePNG(const char* path) const;
	// How many frames have been composed since the display was made.
	int64 FramesComposed() const;

	// Recording of drawing calls, off until started.
	void StartLog() { fLog.Start(); }
	void StopLog() { fLog.Stop(); }
	std::vector<std::string> TakeLog() { return fLog.TakeLines(); }

	void WaitForEvents(int32 timeoutMs) override;
	void Wake() override;
	void ScreenChanged() override;
	// With lending on, a window covering the screen exactly draws in the display's own memory,
	// as on the real display. Off unless asked for: here that memory would be a block of its
	// own beside the composed screen, where the real display's is the window system's image.
	void SetLendsMemory(bool lends);
	uint32* LendScreenMemory(int32 width, int32 height) override;
	// With drawing ahead on, the display takes every frame offered as drawn by the window
	// system, as the X11 display takes those it can lay out: the window may then leave its
	// pixels unwritten until the screen is read. Off unless asked for.
	void SetDrawsAhead(bool drawsAhead) { fDrawsAhead = drawsAhead; }
	bool DrawAhead(const PendingFills& frame, const PixelRect& area) override;
	// How many frames it has taken so.
	int64 FramesDrawnAhead() const { return fDrawnAhead; }

private:
	std::mutex fWakeLock;
	std::condition_variable fWakeCondition;
	bool fWoken = false;
	std::atomic<int64> fFrames{0};
	std::atomic<bool> fDrawsAhead{false};
	std::atomic<int64> fDrawnAhead{0};
	mutable std::mutex fLendLock;
	bool fLends = false;  // guarded by fLendLock
	std::vector<uint32> fLendable;  // the mode's pixels, guarded by fLendLock
	DrawingLog fLog;
};

}  // namespace kit
