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

// A program whose one window covers the display and holds its first frame until released:
// halfDrawn draws first, then the frame waits, then the whole window is filled red.
class HeldFirstFrame {
public:
	HeldFirstFrame(kit::HeadlessDisplay& display, std::function<void(BView*)> halfDrawn)
	{
		kit::DriverTable::Choose(&display);
		fProgram = std::thread([this, halfDrawn] {
			BApplication app("application/x-vnd.plavora-test");
			auto* window = new BWindow(BRect(0, 0, 63, 47), "slow", B_BORDERED_WINDOW, 0);
			auto draw = [this, halfDrawn](BView* view) {
				halfDrawn(view);
				fDrawing = true;
				WaitUntil([this] { return fRelease.load(); });
				view->SetHighColor(255, 0, 0);
				view->FillRect(view->Bounds());
			};
			window->AddChild(new ScriptedView(window->Bounds(), "slow", draw));
			window->Show();
			app.Run();
			fFinished = true;
		});
	}
	~HeldFirstFrame()
	{
		fRelease = true;
		// The application is up once its window draws.
		if (WaitUntil([this] { return fDrawing.load(); }))
			be_app->PostMessage(B_QUIT_REQUESTED);
		if (!WaitUntil([this] { return fFinished.load(); })) {
			ADD_FAILURE() << "the application did not quit";
			fProgram.detach();
			std::_Exit(1);
		}
		fProgram.join();
		kit::DriverTable::Choose(nullptr);
	}
	HeldFirstFrame(const HeldFirstFrame&) = delete;
	HeldFirstFrame& operator=(const HeldFirstFrame&) = delete;

	bool Drawing() const { return fDrawing.load(); }
	void Release() { fRelease = true; }

private:
	std::atomic<bool> fDrawing{false};
	std::atomic<bool> fRelease{false};
	std::atomic<bool> fFinished{false};
	std::thread fProgram;
};

// A window shown while its first frame is still being drawn: the display presents nothing
// until that frame is there, so the first frame anyone sees (or a frame trace reports) is the
// window's and not the black of its unpainted buffer.
TEST(FirstFrameTest, NothingIsPresentedBeforeAShownWindowHasDrawn)
{
	kit::HeadlessDisplay display(64, 48);
	HeldFirstFrame program(display, [](BView*) {});
	const int64 before = display.FramesComposed();

	ASSERT_TRUE(WaitUntil([&] { return program.Drawing() && display.CountWindows() == 1; }));
	EXPECT_EQ(display.FramesComposed(), before) << "a frame was presented before the window drew";

	program.Release();
	ASSERT_TRUE(display.WaitForIdle());
	EXPECT_GT(display.FramesComposed(), before);
	EXPECT_EQ(display.Screenshot().At(10, 10), 0xffff0000u);
}

// Where the window draws straight in the display's memory, whoever reads the screen while the
// first frame is being drawn (a display answering an expose) finds either nothing composed yet,
// black, or waits for the frame and gets it whole: never that memory half drawn.
TEST(FirstFrameTest, AReadDuringTheFirstFrameInTheDisplaysMemoryIsBlackOrTheWholeFrame)
{
	kit::HeadlessDisplay display(64, 48);
	display.SetLendsMemory(true);
	HeldFirstFrame program(display, [](BView* view) {
		view->SetHighColor(0, 0, 255);
		view->FillRect(BRect(0, 0, 63, 9));
		view->StrokeLine(BPoint(0, 20), BPoint(63, 20));
	});
	ASSERT_TRUE(WaitUntil([&] { return program.Drawing(); }));
	kit::Surface read;
	std::thread reader([&] { read = display.Screenshot(); });
	// Time for a read that does not wait to happen while the frame is half drawn.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	program.Release();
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
}

}  // namespace
