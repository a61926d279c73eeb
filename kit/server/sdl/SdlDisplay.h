// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Display.h>
#include <FrameTrace.h>
#include <MonitorInfo.h>
#include <SdlInputTranslator.h>
#include <SdlEventWait.h>
#include <SdlPointerHider.h>
#include <SdlPresenter.h>
#include <SdlX11FrameAhead.h>
#include <QuitSignals.h>

struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace kit {

// The real screen: one borderless full-screen window on the main screen, through SDL2: the
// monitor asked for, or the desktop's main one (under X11, that of DISPLAY's screen). Events
// are pumped and frames shown on the application's thread, as SDL wants; the windows' threads
// only mark the screen changed and wake that thread.
class SdlDisplay : public Display {
public:
	// The display, or null with the reason in failure when there is no screen to open. When
	// given, meanwhile runs on a thread of its own while the window opens (SDL mostly waits for
	// the window system then) and has ended when Open returns. It starts once SDL's video is up,
	// since starting that may fork a helper (the D-Bus session launcher), and a fork while
	// another thread holds a lock can leave the child stuck before it runs the helper.
	static std::unique_ptr<Display> Open(std::string* failure,
		const std::function<void()>& meanwhile = {}, int32 monitor = B_DEFAULT_MONITOR);
	// The monitors SDL sees, the way Open counts them; SDL's video is started and stopped again.
	static bool ListMonitors(std::vector<MonitorInfo>* monitors, std::string* failure);
	~SdlDisplay() override;

	void WaitForEvents(int32 timeoutMs) override;
	void Wake() override;
	bool HasPendingWorkLocked() const override;
	void ScreenChanged() override;
	void ScreenChangedIn(const PixelRect& area) override;
	void TitleChanged(const std::string& title) override;
	void SetIcon(const Surface& icon) override;
	uint32* LendScreenMemory(int32 width, int32 height) override;
	bool DrawAhead(const PendingFills& frame, const PixelRect& area) override;

private:
	SdlDisplay(SDL_Window* window, unsigned long x11Output,
		std::unique_ptr<SdlPresenter> presenter, std::unique_ptr<QuitSignals> signals);

	int32 WaitTime(int32 timeoutMs) const;
	void HandleEvent(const SDL_Event& event);
	void HandleWindowEvent(const SDL_WindowEvent& event);
	void HandleMouseButton(const SDL_Event& event);
	void HandleKey(const SDL_Event& event);
	void ReadMode();
	void ShowScreen();
	// Puts the screen's pixels, all of them or those in area; true where it is blank.
	bool PutScreen(bool all, const PixelRect& area);
	// Sends the frame laid out to be drawn ahead, if one waits.
	void SendPlan();
	void OfferScreenMemory();
	void WithdrawScreenMemory();
	void ApplyTitle();
	void ApplyIcon();

	SDL_Window* fWindow;
	// The RandR output of the monitor the window covers, or 0 (SdlX11Screen).
	unsigned long fX11Output;
	std::unique_ptr<SdlPresenter> fPresenter;
	SdlInputTranslator fInput;
	SdlPointerHider fPointer;
	std::unique_ptr<QuitSignals> fSignals;
	FrameTrace fTrace;
	SdlEventWait fEvents;
	std::atomic<bool> fScreenChanged{false};
	// What changed since the screen was last shown: all of it, or the area.
	std::mutex fChangeLock;
	bool fChangedWhole = false;  // guarded by fChangeLock
	PixelRect fChangedArea;  // guarded by fChangeLock
	// The frame last given the window system to draw itself, until it is handed in.
	PixelRect fAheadArea;  // guarded by fChangeLock
	// Where frames handed in since the screen was last shown are not drawn by the window system.
	PixelRect fToPut;  // guarded by fChangeLock
	// The presenter's, null where frames are not drawn so: set as the display opens, before any
	// window draws, and never again; what it sends goes from the main thread only.
	SdlX11FrameAhead* fAhead = nullptr;
	// A frame laid out on its window's thread, waiting to be sent on the main thread.
	std::mutex fPlanLock;
	FramePlan fPlan;  // guarded by fPlanLock
	bool fPlanWaiting = false;  // guarded by fPlanLock
	std::mutex fTitleLock;  // the title and the icon
	std::string fTitle;  // guarded by fTitleLock
	std::atomic<bool> fTitleChanged{false};
	Surface fIcon;  // guarded by fTitleLock
	std::atomic<bool> fIconChanged{false};
	// The presenter's memory that a window may hold its pixels in, set and taken back on the
	// main thread.
	std::mutex fLendLock;
	uint32* fLendable = nullptr;  // guarded by fLendLock
	int32 fLendableWidth = 0;  // guarded by fLendLock
	int32 fLendableHeight = 0;  // guarded by fLendLock
	bool fOffered = false;  // main thread only: fLendable is set and still valid
	bool fNeedsShow = false;  // main thread only
	// Main thread only: whether a frame of the program's has been shown; until then there is
	// nothing to show, not even black, which would only hold up the first frame.
	bool fShownAFrame = false;
	// Main thread only: whether the window can be seen yet (under X11, once exposed), and
	// whether a frame was shown before that, which the screen never got.
	bool fExposed = false;
	bool fFrameUnseen = false;
};

}  // namespace kit
