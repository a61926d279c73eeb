// SPDX-License-Identifier: MIT
// What the screen shows as windows come, go and cover each other: a window that alone covers
// the screen exactly is shown as it drew, one over it shows in its frame, black shows where no
// window is.

#include <algorithm>
#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <HeadlessDisplay.h>

#include "TestWindow.h"
#include "WaitUntil.h"

namespace {

// Each test puts real windows on a headless display of a few dozen pixels a side, waits until
// drawing has settled, then takes a screenshot and compares its pixels with the colours the
// windows draw. The fixture starts the program with one window whose view is drawn by a function,
// and a second, green window can be laid over it. Tests that change the display's memory modes set
// the fixture's flags before the first window is shown, because they are handed to the display
// only then. Drawing and quitting go on apart from the test, so a wait stands between a change and
// the screenshot that checks it.
constexpr uint32 kBlackPixel = 0xff000000u;
constexpr uint32 kRedPixel = 0xffff0000u;
constexpr uint32 kBluePixel = 0xff0000ffu;
constexpr uint32 kGreenPixel = 0xff00ff00u;

// The fill comes first, since it would cover the line. The one-pixel column at x = 3 makes a
// sideways shift or a wrong row length visible, which plain red would hide.
void FillRedWithBlueColumn(BView* view)
{
	view->SetHighColor(255, 0, 0);
	view->FillRect(view->Bounds());
	view->SetHighColor(0, 0, 255);
	view->StrokeLine(BPoint(3, 0), BPoint(3, view->Bounds().bottom));
}

class ComposeTest : public ::testing::Test {
protected:
	void Show(int32 width, int32 height, BRect windowFrame,
		std::function<void(BView*)> draw = FillRedWithBlueColumn)
	{
		fRunner = std::make_unique<AppRunner>(width, height);
		// Both settings must reach the display before the window exists, so that its first frame
		// is already drawn under them.
		fRunner->Display().SetLendsMemory(fLendsMemory);
		fRunner->Display().SetDrawsAhead(fDrawsAhead);
		RunWindowApp(*fRunner,
			[windowFrame, draw] {
				auto* window = new BWindow(windowFrame, "Under", B_BORDERED_WINDOW,
					B_NOT_RESIZABLE);
				// The view's frame is in window coordinates: a window at (10, 5, 19, 14) gets a
				// view at (0, 0, 9, 9).
				window->AddChild(
					new ScriptedView(windowFrame.OffsetToCopy(0, 0), "Under View", draw));
				return window;
			},
			&fWindow);
	}

	void Invalidate(BRect area)
	{
		// The window is unlocked again before the wait; held through it, the lock would keep the
		// window from drawing the very frame being waited for.
		fWindow->Lock();
		fWindow->ChildAt(0)->Invalidate(area);
		fWindow->Unlock();
		ASSERT_TRUE(fRunner->WaitForIdle());
	}

	// A green window over the first, made and shown from the test's thread.
	BWindow* ShowGreenWindow(BRect frame)
	{
		auto* window = new BWindow(frame, "Over", B_BORDERED_WINDOW, B_NOT_RESIZABLE);
		auto* view = new ScriptedView(frame.OffsetToCopy(0, 0), "Over View");
		view->SetViewColor(0, 255, 0);
		window->AddChild(view);
		window->Show();
		// Counts on Show having put up exactly one window before. These are EXPECTs because an
		// ASSERT cannot be used in a function that returns a value.
		EXPECT_TRUE(fRunner->Display().WaitForWindows(2));
		EXPECT_TRUE(fRunner->WaitForIdle());
		return window;
	}

	kit::Surface Screen() { return fRunner->Display().Screenshot(); }

	std::unique_ptr<AppRunner> fRunner;
	BWindow* fWindow = nullptr;
	bool fLendsMemory = false;
	bool fDrawsAhead = false;
};

// How many of the screen's pixels in area are not value, and outside it not other.
int32 PixelsAmiss(const kit::Surface& screen, BRect area, uint32 value, uint32 other)
{
	// BRect edges are inclusive, so BRect(2, 3, 9, 7) takes in 8 * 5 = 40 pixels. When area is the
	// whole screen, other is never compared.
	int32 amiss = 0;
	for (int32 y = 0; y < screen.height; y++) {
		for (int32 x = 0; x < screen.width; x++)
			amiss += screen.At(x, y) != (area.Contains(BPoint(x, y)) ? value : other);
	}
	return amiss;
}

TEST_F(ComposeTest, AWindowCoveringTheScreenExactlyIsShownAsItDrew)
{
	Show(40, 30, BRect(0, 0, 39, 29));
	const kit::Surface screen = Screen();
	ASSERT_EQ(screen.width, 40);
	ASSERT_EQ(screen.height, 30);
	for (int32 y = 0; y < 30; y++) {
		for (int32 x = 0; x < 40; x++)
			ASSERT_EQ(screen.At(x, y), x == 3 ? kBluePixel : kRedPixel) << x << ", " << y;
	}
}

TEST_F(ComposeTest, EveryFrameOfTheWindowIsComposedOnce)
{
	Show(40, 30, BRect(0, 0, 39, 29));
	// The count is taken before the redraw is asked for, so the exact + 1 below fails both for a
	// frame left out and for one composed twice.
	const int64 before = fRunner->Display().FramesComposed();
	fWindow->Lock();
	fWindow->ChildAt(0)->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(fRunner->Display().FramesComposed(), before + 1);
}

TEST_F(ComposeTest, AWindowOverTheFirstShowsInItsFrameAndLeavesItBehindWhenItGoes)
{
	Show(40, 30, BRect(0, 0, 39, 29));
	BWindow* over = ShowGreenWindow(BRect(10, 5, 19, 14));
	kit::Surface screen = Screen();
	// The first two points are opposite corners of the green frame, both inside it; the next two
	// lie one pixel beyond its left and right edges.
	EXPECT_EQ(screen.At(10, 5), kGreenPixel);
	EXPECT_EQ(screen.At(19, 14), kGreenPixel);
	EXPECT_EQ(screen.At(9, 5), kRedPixel);
	EXPECT_EQ(screen.At(20, 14), kRedPixel);
	EXPECT_EQ(screen.At(3, 5), kBluePixel);

	over->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(fRunner->WaitForIdle());
	screen = Screen();
	EXPECT_EQ(screen.At(10, 5), kRedPixel);
	EXPECT_EQ(screen.At(19, 14), kRedPixel);
}

// The window shown as the screen draws in the display's own memory; whenever the screen is
// composed of more (a window over it, a larger mode), the window gets its pixels back in memory
// of its own, and keeps them.
TEST_F(ComposeTest, TheWindowShownAsTheScreenDrawsInTheDisplaysMemoryAndKeepsItsPixels)
{
	// Goes over 40 by 30 pixels, so it is called only while the mode has that size.
	auto expectUnderWindow = [this](const char* when) {
		const kit::Surface screen = Screen();
		int32 wrong = 0;
		for (int32 y = 0; y < 30; y++) {
			for (int32 x = 0; x < 40; x++)
				wrong += screen.At(x, y) != (x == 3 ? kBluePixel : kRedPixel);
		}
		EXPECT_EQ(wrong, 0) << when;
	};
	fLendsMemory = true;
	Show(40, 30, BRect(0, 0, 39, 29));
	EXPECT_TRUE(fRunner->Display().ShowsItsOwnMemory());
	expectUnderWindow("alone");

	BWindow* over = ShowGreenWindow(BRect(10, 5, 19, 14));
	EXPECT_FALSE(fRunner->Display().ShowsItsOwnMemory());
	over->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_TRUE(fRunner->Display().ShowsItsOwnMemory());
	expectUnderWindow("after the window over it");

	// At 50 by 35 the window no longer covers the screen exactly, so the display stops showing its
	// own memory; going back to 40 by 30 makes it fit again. The test asks for no redraw in
	// between.
	fRunner->Display().SetMode(50, 35, B_RGB32);
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_FALSE(fRunner->Display().ShowsItsOwnMemory());
	fRunner->Display().SetMode(40, 30, B_RGB32);
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_TRUE(fRunner->Display().ShowsItsOwnMemory());
	expectUnderWindow("after a larger mode");

	// Drawn again in the display's memory, as any frame.
	fWindow->Lock();
	fWindow->ChildAt(0)->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_TRUE(fRunner->Display().ShowsItsOwnMemory());
	expectUnderWindow("drawn again");
}

// A frame the window system draws itself may wait unwritten in the display's memory; the screen
// read, a part drawn again, a window coming over it each find the window's last frame there.
TEST_F(ComposeTest, FramesTheDisplayDrawsItselfAreInItsMemoryWheneverTheScreenIsRead)
{
	// Atomic because the test changes it while the window's drawing function may be reading it.
	std::atomic<uint32> colour{kRedPixel};
	fLendsMemory = true;
	fDrawsAhead = true;
	Show(40, 30, BRect(0, 0, 39, 29), [&colour](BView* view) {
		// Read once, so that all three channels come from the same colour. For 0xff00ff00 the
		// shifts and casts give 0, 255 and 0.
		const uint32 value = colour;
		view->SetHighColor(uint8(value >> 16), uint8(value >> 8), uint8(value));
		view->FillRect(view->Bounds());
	});
	ASSERT_TRUE(fRunner->Display().ShowsItsOwnMemory());
	const BRect whole(0, 0, 39, 29);
	const int64 drawnAhead = fRunner->Display().FramesDrawnAhead();

	colour = kGreenPixel;
	Invalidate(whole);
	EXPECT_EQ(fRunner->Display().FramesDrawnAhead(), drawnAhead + 1);
	EXPECT_EQ(PixelsAmiss(Screen(), whole, kGreenPixel, 0), 0) << "the screen read";

	// Nothing reads the screen between the blue frame and the red part. The view fills its whole
	// bounds, but only the invalidated part may change: 40 pixels turn red and the other 1160 must
	// show the blue frame.
	colour = kBluePixel;
	Invalidate(whole);
	colour = kRedPixel;
	Invalidate(BRect(2, 3, 9, 7));
	EXPECT_EQ(PixelsAmiss(Screen(), BRect(2, 3, 9, 7), kRedPixel, kBluePixel), 0)
		<< "a part drawn again";

	// Again the blue frame goes unread until the green window arrives, leaving 100 green pixels
	// and 1100 blue ones.
	colour = kBluePixel;
	Invalidate(whole);
	ShowGreenWindow(BRect(10, 5, 19, 14));
	EXPECT_EQ(PixelsAmiss(Screen(), BRect(10, 5, 19, 14), kGreenPixel, kBluePixel), 0)
		<< "a window over it";
}

TEST_F(ComposeTest, AWindowCoveringTheScreenHidesTheOnesBelowIt)
{
	Show(40, 30, BRect(0, 0, 19, 29));
	// This frame reaches five pixels past the screen on every side, so it covers the screen
	// without matching it, and its negative origin has to be cut off correctly.
	ShowGreenWindow(BRect(-5, -5, 44, 34));
	const kit::Surface screen = Screen();
	for (int32 y = 0; y < 30; y++) {
		for (int32 x = 0; x < 40; x++)
			ASSERT_EQ(screen.At(x, y), kGreenPixel) << x << ", " << y;
	}
}

TEST_F(ComposeTest, BlackShowsWhereNoWindowIs)
{
	Show(40, 30, BRect(0, 0, 19, 14));
	kit::Surface screen = Screen();
	EXPECT_EQ(screen.At(0, 0), kRedPixel);
	EXPECT_EQ(screen.At(19, 14), kRedPixel);
	// The first two points are just right of and just below the window's last pixel (19, 14); the
	// third is the screen's far corner.
	EXPECT_EQ(screen.At(20, 14), kBlackPixel);
	EXPECT_EQ(screen.At(19, 15), kBlackPixel);
	EXPECT_EQ(screen.At(39, 29), kBlackPixel);
}

TEST_F(ComposeTest, AModeLargerThanTheWindowShowsBlackBesideIt)
{
	Show(40, 30, BRect(0, 0, 39, 29));
	fRunner->Display().SetMode(50, 35, B_RGB32);
	ASSERT_TRUE(fRunner->WaitForIdle());
	kit::Surface screen = Screen();
	ASSERT_EQ(screen.width, 50);
	EXPECT_EQ(screen.At(39, 29), kRedPixel);
	// The window keeps its 40 by 30 pixels, so column 40 and row 30 are the first ones outside it.
	EXPECT_EQ(screen.At(40, 29), kBlackPixel);
	EXPECT_EQ(screen.At(39, 30), kBlackPixel);

	fRunner->Display().SetMode(40, 30, B_RGB32);
	ASSERT_TRUE(fRunner->WaitForIdle());
	screen = Screen();
	ASSERT_EQ(screen.width, 40);
	EXPECT_EQ(screen.At(39, 29), kRedPixel);
	EXPECT_EQ(screen.At(3, 29), kBluePixel);
}

TEST(ComposeWithoutWindowsTest, TheScreenIsBlackAtTheModesSize)
{
	// No application runs here, so there is nothing to wait for before the screenshot.
	kit::HeadlessDisplay display(40, 30, B_RGB32);
	kit::Surface screen = display.Screenshot();
	EXPECT_EQ(screen.width, 40);
	EXPECT_EQ(screen.height, 30);
	EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), kBlackPixel), 40 * 30);

	display.SetMode(50, 35, B_RGB32);
	screen = display.Screenshot();
	EXPECT_EQ(screen.width, 50);
	EXPECT_EQ(screen.height, 35);
	EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), kBlackPixel), 50 * 35);
}

TEST_F(ComposeTest, TheScreenIsBlackAgainOnceTheLastWindowHasGone)
{
	Show(40, 30, BRect(0, 0, 39, 29));
	ASSERT_EQ(Screen().At(0, 0), kRedPixel);
	fWindow->PostMessage(B_QUIT_REQUESTED);
	// Posting the quit message returns at once, so the test waits for the display's own window
	// count to reach zero before it reads the screen.
	ASSERT_TRUE(WaitUntil([&] { return fRunner->Display().CountWindows() == 0; }));
	const kit::Surface screen = Screen();
	EXPECT_EQ(screen.width, 40);
	EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), kBlackPixel), 40 * 30);
}

}  // namespace
