// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include <HeadlessDisplay.h>

#include "BenchPages.h"

class BView;

// The real program, run as main() runs it, on a headless screen of one size, with the drawing
// log off: it is shown a page, then asked to draw it again and again.
class ProgramSession {
public:
	ProgramSession(int32 width, int32 height);
	~ProgramSession();

	ProgramSession(const ProgramSession&) = delete;
	ProgramSession& operator=(const ProgramSession&) = delete;

	bool Started() const { return fStarted; }
	// Navigates as a user would: back to the main screen, then in by the button and page by page.
	bool Show(const BenchPage& page);
	// Shows a plain view over the whole window and waits until it is composed, then takes it
	// away and waits until the page's frame is drawn and composed: the page drawn over another,
	// as a switch to it draws it, where drawing the page over itself would find the window's
	// memory holding that frame already, which is not written again. Each false if it did not
	// compose exactly one frame.
	bool Cover();
	bool Uncover();
	// Whether the page, covered and drawn again, is on the screen as it was, and the cover was
	// seen in between.
	bool DrawsPageOverCover();
	// Posts the window a message it does nothing with and waits until all is idle again: the
	// threads' hand-over that every frame costs on top of its drawing.
	bool RoundTrip();

	kit::HeadlessDisplay& Display() { return fDisplay; }

private:
	bool ReturnToMainScreen();
	bool IsShowing(const BenchPage& page);
	BView* ShownView();
	int32 ScreenIDOf(BView* view) const;
	void Post(uint32 command, int32 screenID = -1);
	bool WaitForIdle();
	bool Covering() const;
	bool ComposedOneFrame(int64 before) const;

	kit::HeadlessDisplay fDisplay;
	std::thread fProgram;
	std::atomic<bool> fFinished{false};
	bool fStarted = false;
	BView* fShown = nullptr;
	std::unique_ptr<BView> fCover;
};
