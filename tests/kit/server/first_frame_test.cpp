// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <AppDefs.h>
#include <Application.h>
#include <DriverTable.h>
#include <HeadlessDisplay.h>
#include <Window.h>

#include "TestWindow.h"

#include "WaitUntil.h"

namespace {


// A window shown while its first frame is still being drawn: the display presents nothing
// until that frame is there, so the first frame anyone sees (or a frame trace reports) is the
// window's and not the black of its unpainted buffer. Where the window draws straight in the
// display's memory, a display that shows the screen on its own (an expose) must find nothing
// to show yet, never that memory half drawn.
TEST(FirstFrameTest, NothingIsPresentedBeforeAShownWindowHasDrawn)
{
	for (const bool lends : {false, true}) {
		SCOPED_TRACE(lends ? "drawing in the display's memory" : "drawing in its own buffer");
		kit::HeadlessDisplay display(64, 48);
		display.SetLendsMemory(lends);
		kit::DriverTable::Choose(&display);
		std::atomic<bool> drawing{false};
		std::atomic<bool> release{false};
		std::atomic<bool> finished{false};
		std::thread program([&] {
			BApplication app("application/x-vnd.plavora-test");
			auto* window = new BWindow(BRect(0, 0, 63, 47), "slow", B_BORDERED_WINDOW, 0);
			window->AddChild(new ScriptedView(window->Bounds(), "slow", [&](BView* view) {
				view->SetHighColor(0, 0, 255);
				view->FillRect(BRect(0, 0, 63, 9));
				view->StrokeLine(BPoint(0, 20), BPoint(63, 20));
				drawing = true;
				WaitUntil([&] { return release.load(); });
				view->SetHighColor(255, 0, 0);
				view->FillRect(view->Bounds());
			}));
			window->Show();
			app.Run();
			finished = true;
		});
		const int64 before = display.FramesComposed();

		ASSERT_TRUE(WaitUntil([&] { return drawing.load() && display.CountWindows() == 1; }));
		EXPECT_EQ(display.FramesComposed(), before) << "a frame was presented before the window drew";
		const kit::Surface unseen = display.Screenshot();
		ASSERT_EQ(unseen.width, 64);
		ASSERT_EQ(unseen.height, 48);
		int32 drawnAlready = 0;
		for (uint32 pixel : unseen.pixels)
			drawnAlready += pixel != 0xff000000u;
		EXPECT_EQ(drawnAlready, 0) << "the screen showed a frame still being drawn";

		release = true;
		ASSERT_TRUE(display.WaitForIdle());
		EXPECT_GT(display.FramesComposed(), before);
		EXPECT_EQ(display.Screenshot().At(10, 10), 0xffff0000u);

		be_app->PostMessage(B_QUIT_REQUESTED);
		if (!WaitUntil([&] { return finished.load(); })) {
			ADD_FAILURE() << "the application did not quit";
			program.detach();
			std::_Exit(1);
		}
		program.join();
		kit::DriverTable::Choose(nullptr);
	}
}

}  // namespace
