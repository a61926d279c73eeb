// SPDX-License-Identifier: MIT
// What the screen shows as windows come, go and cover each other: a window that alone covers
// the screen exactly is shown as it drew, one over it shows in its frame, black shows where no
// window is.

#include <algorithm>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <HeadlessDisplay.h>

#include "TestWindow.h"
#include "WaitUntil.h"

namespace {

constexpr uint32 kBlackPixel = 0xff000000u;
constexpr uint32 kRedPixel = 0xffff0000u;
constexpr uint32 kBluePixel = 0xff0000ffu;
constexpr uint32 kGreenPixel = 0xff00ff00u;

void FillRedWithBlueColumn(BView* view)
{
	view->SetHighColor(255, 0, 0);
	view->FillRect(view->Bounds());
	view->SetHighColor(0, 0, 255);
	view->StrokeLine(BPoint(3, 0), BPoint(3, view->Bounds().bottom));
}

class ComposeTest : public ::testing::Test {
protected:
	void Show(int32 width, int32 height, BRect windowFrame)
	{
		fRunner = std::make_unique<AppRunner>(width, height);
		fRunner->Display().SetLendsMemory(fLendsMemory);
		RunWindowApp(*fRunner,
			[windowFrame] {
				auto* window = new BWindow(windowFrame, "Under", B_BORDERED_WINDOW,
					B_NOT_RESIZABLE);
				window->AddChild(new ScriptedView(windowFrame.OffsetToCopy(0, 0), "Under View",
					FillRedWithBlueColumn));
				return window;
			},
			&fWindow);
	}

	// A green window over the first, made and shown from the test's thread.
	BWindow* ShowGreenWindow(BRect frame)
	{
		auto* window = new BWindow(frame, "Over", B_BORDERED_WINDOW, B_NOT_RESIZABLE);
		auto* view = new ScriptedView(frame.OffsetToCopy(0, 0), "Over View");
		view->SetViewColor(0, 255, 0);
		window->AddChild(view);
		window->Show();
		EXPECT_TRUE(fRunner->Display().WaitForWindows(2));
		EXPECT_TRUE(fRunner->WaitForIdle());
		return window;
	}

	kit::Surface Screen() { return fRunner->Display().Screenshot(); }

	std::unique_ptr<AppRunner> fRunner;
	BWindow* fWindow = nullptr;
	bool fLendsMemory = false;
};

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

TEST_F(ComposeTest, AWindowCoveringTheScreenHidesTheOnesBelowIt)
{
	Show(40, 30, BRect(0, 0, 19, 29));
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
	ASSERT_TRUE(WaitUntil([&] { return fRunner->Display().CountWindows() == 0; }));
	const kit::Surface screen = Screen();
	EXPECT_EQ(screen.width, 40);
	EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), kBlackPixel), 40 * 30);
}

}  // namespace
