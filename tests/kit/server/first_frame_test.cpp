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
// window's and not the black of its unpainted buffer.
TEST(FirstFrameTest, NothingIsPresentedBeforeAShownWindowHasDrawn)
{
	kit::HeadlessDisplay display(64, 48);
	kit::DriverTable::Choose(&display);
	std::atomic<bool> drawing{false};
	std::atomic<bool> release{false};
	std::atomic<bool> finished{false};
	std::thread program([&] {
		BApplication app("application/x-vnd.plavora-test");
		auto* window = new BWindow(BRect(0, 0, 63, 47), "slow", B_BORDERED_WINDOW, 0);
		window->AddChild(new ScriptedView(window->Bounds(), "slow", [&](BView* view) {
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

}  // namespace
