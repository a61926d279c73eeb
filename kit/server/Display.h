// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <string>

#include <DisplayClient.h>
#include <GraphicsDefs.h>
#include <Point.h>

namespace kit {

class PendingFills;

// From here on the process ends with the application: a display closed from now on leaves what
// the window system takes down by itself when the process is gone, its window and connection.
void LeaveDisplaysToTheSystem();
bool DisplaysLeftToTheSystem();

struct ScreenMode {
	int32 width = 0;
	int32 height = 0;
	color_space space = B_NO_COLOR_SPACE;
};

// A display driver's screen: it keeps the current mode, presents the screen its client (the
// compositor) composes, pumps its own events and hands the user's input to the client.
class Display {
public:
	virtual ~Display();

	// The current mode; safe from any thread.
	ScreenMode Mode() const;

	// The compositor that shows its windows here, or null to let go of it.
	void Connect(DisplayClient* client);

	// On the application's thread: waits for the user's input or a Wake, at most timeoutMs.
	virtual void WaitForEvents(int32 timeoutMs) = 0;
	// From any thread: makes WaitForEvents return soon.
	virtual void Wake() = 0;
	// With the looper registry's lock held: true while input or a frame is still on its way.
	virtual bool HasPendingWorkLocked() const { return false; }
	// The composed screen has changed. Called with the screen's lock held, from whichever
	// thread composed it; a display shows it now or reads it later with ReadScreen.
	virtual void ScreenChanged() = 0;
	// As ScreenChanged, where only the pixels in area (of the screen) differ from the last.
	virtual void ScreenChangedIn(const PixelRect& area)
	{
		(void)area;
		ScreenChanged();
	}
	// The title the screen's window should carry: the topmost window's that is not modal.
	// Called with the screen's lock held, from any thread.
	virtual void TitleChanged(const std::string& title) { (void)title; }
	// The program's icon, for the screen's window to show where the desktop shows icons.
	virtual void SetIcon(const Surface& icon) { (void)icon; }

	// Memory for width x height pixels, rows without padding, that the window shown as the
	// screen itself may hold its pixels in, so that presenting it copies nothing; null when the
	// display has none of that size. Called with the screen's lock held, from any thread; the
	// memory stays valid until the display takes it back (ReclaimScreenMemory).
	virtual uint32* LendScreenMemory(int32 width, int32 height)
	{
		(void)width;
		(void)height;
		return nullptr;
	}

	// From the thread of the window that holds its pixels in the display's lent memory, with that
	// window's buffer locked, before the frame held back in frame is written there: the window
	// system is given the frame to draw itself, so that it may be seen before its pixels are
	// written. The frame is handed in as any other, in area, and the display need not send those
	// pixels again; they may be written only when the screen is next read (ReadScreen), through
	// which alone the display reads the memory. False, having sent nothing, where it does not
	// draw so.
	virtual bool DrawAhead(const PendingFills& frame, const PixelRect& area)
	{
		(void)frame;
		(void)area;
		return false;
	}

	// How many windows are shown on it.
	int32 CountWindows() const;

protected:
	Display() = default;

	void SetMode(const ScreenMode& mode);

	// Handed to the client, if there is one.
	void DeliverMouse(uint32 what, BPoint where, int32 buttons, int32 clicks);
	void DeliverKey(const char* bytes, int32 modifiers);
	void RequestQuit();
	// Calls read with the composed screen; with no client, the screen is all black.
	void ReadScreen(const ScreenReader& read) const;
	// Whatever memory was lent is given back before this returns.
	void ReclaimScreenMemory();

private:
	mutable std::mutex fModeLock;
	ScreenMode fMode;  // guarded by fModeLock
	// Held while the client is called, so that it cannot go meanwhile.
	mutable std::mutex fClientLock;
	DisplayClient* fClient = nullptr;  // guarded by fClientLock
};

}  // namespace kit
