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

// Where the window draws straight in the display's memory, whoever reads the screen while the
// first frame is being drawn (a display answering an expose) finds either nothing composed yet,
// black, or waits for the frame and gets it whole: never that memory half drawn.
TEST(FirstFrameTest, AReadDuringTheFirstFrameInTheDisplaysMemoryIsBlackOrTheWholeFrame)
{
	kit::HeadlessDisplay display(64, 48);
	display.SetLendsMemory(true);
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
	ASSERT_TRUE(WaitUntil([&] { return drawing.load(); }));
	kit::Surface read;
	std::thread reader([&] { read = display.Screenshot(); });
	// Time for a read that does not wait to happen while the frame is half drawn.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	release = true;
	reader.join();

	ASSERT_EQ(read.width, 64);
	ASSERT_EQ(read.height, 48);
	int32 black = 0, red = 0;
	for (uint32 pixel : read.pixels) {
		black += pixel == 0xff000000u;
		red += pixel == 0xffff0000u;
	}
	EXPECT_TRUE(black == 64 * 48 || red == 64 * 48)
		<< black << " black and " << red << " red of " << 64 * 48 << " pixels: a frame half drawn";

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
