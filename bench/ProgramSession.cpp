// SPDX-License-Identifier: MIT
#include "ProgramSession.h"

#include <DriverTable.h>
#include <chrono>

#include <AppDefs.h>
#include <Application.h>
#include <View.h>

#include "App.h"
#include "AppWindow.h"
#include "ColorView.h"
#include "GeometryView.h"
#include "MainView.h"
#include "MoireView.h"

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(30);
// More clicks than any test screen has pages, so a lost way back shows as a failure.
constexpr int32 kMostClicksBack = 16;

}  // namespace

ProgramSession::ProgramSession(int32 width, int32 height)
	: fDisplay(width, height, B_RGB32)
{
	kit::DriverTable::Choose(&fDisplay);
	fProgram = std::thread([this] {
		{
			App app;
			app.Run();
		}
		fFinished = true;
	});
	fStarted = fDisplay.WaitForWindows(1, kIdleTimeout) && WaitForIdle();
}

ProgramSession::~ProgramSession()
{
	// The window deletes the views it still holds.
	if (Covering()) {
		fAppWindow->Lock();
		fAppWindow->RemoveChild(fCover.get());
		fAppWindow->Unlock();
	}
	if (be_app != nullptr && !fFinished)
		be_app->PostMessage(B_QUIT_REQUESTED);
	const auto deadline = std::chrono::steady_clock::now() + kIdleTimeout;
	while (!fFinished && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	if (fFinished)
		fProgram.join();
	else
		fProgram.detach();
	kit::DriverTable::Choose(nullptr);
}

bool ProgramSession::WaitForIdle()
{
	return fDisplay.WaitForIdle(kIdleTimeout);
}

void ProgramSession::Post(uint32 command, int32 screenID)
{
	BMessage message(command);
	if (screenID >= 0)
		message.AddInt32("screen_id", screenID);
	fAppWindow->PostMessage(&message);
}

BView* ProgramSession::ShownView()
{
	fAppWindow->Lock();
	BView* shown = fAppWindow->CountChildren() == 1 ? fAppWindow->ChildAt(0) : nullptr;
	fAppWindow->Unlock();
	return shown;
}

// A secondary click on page 1 of a test screen leaves it; the click names the screen it was
// made on, as the screen's own click would.
bool ProgramSession::ReturnToMainScreen()
{
	for (int32 click = 0; click < kMostClicksBack; click++) {
		BView* shown = ShownView();
		if (shown == fAppWindow->fMainView)
			return true;
		Post(kPreviousPageCommand, ScreenIDOf(shown));
		if (!WaitForIdle())
			return false;
	}
	return ShownView() == fAppWindow->fMainView;
}

int32 ProgramSession::ScreenIDOf(BView* view) const
{
	if (view == fAppWindow->fGeometryView)
		return kGeometryScreenID;
	if (view == fAppWindow->fColorView)
		return kColorScreenID;
	if (view == fAppWindow->fMoireView)
		return kMoireScreenID;
	return 0;
}

bool ProgramSession::IsShowing(const BenchPage& page)
{
	BView* shown = ShownView();
	if (page.enterCommand == 0)
		return shown == fAppWindow->fMainView;
	fAppWindow->Lock();
	const int32 current = fAppWindow->fPage;
	fAppWindow->Unlock();
	return shown != nullptr && ScreenIDOf(shown) == page.screenID && current == page.page;
}

bool ProgramSession::Show(const BenchPage& page)
{
	if (!fStarted)
		return false;
	if (IsShowing(page)) {
		fShown = ShownView();
		return true;
	}
	if (!ReturnToMainScreen())
		return false;
	if (page.enterCommand != 0) {
		Post(page.enterCommand);
		for (int32 turned = 1; turned < page.page; turned++)
			Post(kNextPageCommand, page.screenID);
		if (!WaitForIdle())
			return false;
	}
	if (!IsShowing(page))
		return false;
	fShown = ShownView();
	return true;
}

bool ProgramSession::Cover()
{
	if (fShown == nullptr || Covering())
		return false;
	const int64 before = fDisplay.FramesComposed();
	fAppWindow->Lock();
	if (fCover == nullptr) {
		fCover = std::make_unique<BView>(fAppWindow->Bounds(), "cover", B_FOLLOW_ALL, B_WILL_DRAW);
		// A colour no page shows, so that no page's frame is the cover's.
		fCover->SetViewColor(40, 80, 120);
	}
	fAppWindow->AddChild(fCover.get());
	fAppWindow->Unlock();
	return WaitForIdle() && ComposedOneFrame(before);
}

bool ProgramSession::Uncover()
{
	if (!Covering())
		return false;
	const int64 before = fDisplay.FramesComposed();
	fAppWindow->Lock();
	fAppWindow->RemoveChild(fCover.get());
	fAppWindow->Unlock();
	return WaitForIdle() && ComposedOneFrame(before);
}

bool ProgramSession::DrawsPageOverCover()
{
	const kit::Surface page = fDisplay.Screenshot();
	if (!Cover())
		return false;
	const kit::Surface covered = fDisplay.Screenshot();
	if (!Uncover())
		return false;
	return covered.pixels != page.pixels && fDisplay.Screenshot().pixels == page.pixels;
}

// Only this thread adds the cover to the window and takes it away.
bool ProgramSession::Covering() const
{
	return fCover != nullptr && fCover->Window() != nullptr;
}

bool ProgramSession::ComposedOneFrame(int64 before) const
{
	return fDisplay.FramesComposed() == before + 1;
}

bool ProgramSession::RoundTrip()
{
	// No command of the program, so the window passes it by.
	constexpr uint32 kNothing = 'BnRt';
	fAppWindow->PostMessage(kNothing);
	return WaitForIdle();
}
